// The status panel in the two windows at the top of the layout: CD-ROM,
// stereo, output filter and screen saver on the left; the input setting
// register and the reset register on the right, or the no-card notice.
// Every value is read afresh from the chip each time.
#pragma once

void DrawStatusPanel();
