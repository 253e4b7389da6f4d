"""The referees a scenario can run against, by their --referee name. Each
module's Referee offers

    name: str
    label: str                                  how reports name it
    missing(options) -> str | None              why it cannot run, in a line
    run(scenario, options, folder) -> Run       one scenario's run
    run_batch(files, texts, batch, options, folder) -> drive C's folder
                                                (the DOS-side checks)

and may offer

    prepare(scenario, folder) -> scenario       the scenario as both machines
                                                run it (a host input that
                                                gives what this referee's
                                                devices answer)
    listed_checks: {PLATEST line: difference}   platform checks that fail
                                                there by a listed difference

A referee that cannot run is a failure of every test that needs it, never
a skip."""
from tools.e2e.harness import machine_dosbox, machine_dosbox_x, machine_qemu

REFEREES = {
    "dosbox": machine_dosbox.Referee,
    "dosbox-x": machine_dosbox_x.Referee,
    "qemu": machine_qemu.Referee,
}
DEFAULT = "dosbox"
