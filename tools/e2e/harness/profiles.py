"""The device profile of each referee: the host launcher's hidden option
--device-profile makes the simulated PC answer as that referee's devices do
(host/sim/device_profile.cpp; each setting has its row in
docs/device-differences.md). A scenario's second host run uses it and is
compared with the referee exactly, but for the timing tolerances."""
from tools.e2e.harness import scenario as scenarios

# Referee (--referee NAME) -> the launcher's profile name.
PROFILES = {"dosbox": "dosbox-0.74", "dosbox-x": "dosbox-x", "qemu": "qemu"}


def profile_of(referee_name, scenario, fault=""):
    """The --device-profile value for a scenario on a referee: the card the
    referee runs (DOSBox's sbtype), and a fault's settings where a check
    makes the host differ on purpose (e.g. "track-time=4500")."""
    items = [PROFILES[referee_name]]
    if scenarios.machine_of(scenario)["sbtype"] == "sbpro2":
        items.append("card=sbpro2")
    if fault:
        items.append(fault)
    return ",".join(items)
