// One idle pass of the key loop: what runs, in order, while no key waits.
#pragma once

void RunIdlePass();
