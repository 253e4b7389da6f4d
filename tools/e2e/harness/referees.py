"""The referees a scenario can run against, by their --referee name. Each
module's Referee offers

    name: str
    label: str                                  how reports name it
    missing(options) -> str | None              why it cannot run, in a line
    run(scenario, options, folder) -> Run       one scenario's run
    run_batch(files, texts, batch, options, folder) -> drive C's folder
                                                (the DOS-side checks)

A referee that cannot run is a failure of every test that needs it, never
a skip."""
from harness import machine_dosbox, machine_dosbox_x

REFEREES = {
    "dosbox": machine_dosbox.Referee,
    "dosbox-x": machine_dosbox_x.Referee,
}
DEFAULT = "dosbox"
