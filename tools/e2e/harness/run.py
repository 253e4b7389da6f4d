from dataclasses import dataclass, field
from typing import List, Optional

from tools.e2e.harness.screen import Screen

PROGRAM = "program"  # the program ended by itself (INT 21h 4Ch)
SCRIPT = "script"    # the key script ran out while the program waited


@dataclass
class Run:
    """What one machine did with a scenario. problems holds what the
    machine itself found wrong (a vector not put back, a feeder that saw
    another exit code); the comparison adds the rest."""
    shots: List[Screen]
    final: Optional[Screen]
    exit_code: Optional[int]
    ended_by: str  # PROGRAM or SCRIPT
    problems: List[str] = field(default_factory=list)
