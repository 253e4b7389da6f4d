// What one border-colour change costs the text front end at three terminal
// sizes: the bytes it writes for a frame in which only the border changed.
//
//   border_probe
#include "console/platform.h"
#include "host/sim/machine.h"
#include "host/terminal/text_frame.h"

#include <cstdio>

namespace {

void SetBorder(uint8_t colour) {
    PortIn(0x3DA);
    PortOut(0x3C0, 0x31); // the border register, palette access kept on
    PortOut(0x3C0, colour);
}

} // namespace

int main() {
    const TerminalGeometry sizes[] = {{80, 25}, {200, 60}, {400, 120}};
    size_t smallest = 0, largest = 0;
    for (const TerminalGeometry& size : sizes) {
        SimPowerOn(MachineConfig{});
        TextFrame before = CaptureTextFrame();
        SetBorder(4);
        TextFrame now = CaptureTextFrame();
        size_t bytes = DrawTextFrame(&before, now, size, ColourMode::TrueColour).size();
        std::printf("border change, %dx%d: %zu bytes\n", size.columns, size.lines, bytes);
        smallest = smallest == 0 || bytes < smallest ? bytes : smallest;
        largest = bytes > largest ? bytes : largest;
    }
    // The border's own lines: at most 1 KB more at any size than the least.
    bool met = largest <= smallest + 1024;
    std::printf("border change: now %zu to %zu bytes; goal: independent of the size (within 1 KB): "
                "%s\n",
                smallest, largest, met ? "met" : "NOT met");
    return 0;
}
