#include "demo/spiral.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "console/pc_ports.h"
#include "console/platform.h"
#include "console/table_sines.h"
#include "demo/demo_sines.h"
#include "demo/svga.h"
#include "palette/palette_demo.h"

namespace {

SpiralState spiral;

const uint16_t LastStrokeFrame = 2319;
const int16_t CentreX = 140;
const int16_t CentreY = 202;

} // namespace

void SpiralInit() {
    spiral = {};
    spiral.lineColour = 58;
}

const SpiralState& Spiral() {
    return spiral;
}

uint8_t NextLineColour(uint8_t colour) {
    if (colour == 255)
        colour = 0;
    return static_cast<uint8_t>(colour + 1);
}

void SpiralPoint(uint16_t frame, int16_t& px, int16_t& py) {
    uint16_t degrees = frame % 360;
    px = static_cast<int16_t>(ScaleSine(DemoCosines[degrees], frame, 16) + CentreX);
    py = static_cast<int16_t>(ScaleSine(DemoSines[degrees], frame, 20) + CentreY);
}

void DrawSpiralStep() {
    if (spiral.frameCounter <= LastStrokeFrame) {
        int16_t px, py;
        SpiralPoint(spiral.frameCounter, px, py);
        SvgaLine(px, static_cast<int16_t>(py + 20), static_cast<int16_t>(px + 10),
                 static_cast<int16_t>(py + 30), spiral.lineColour);
    }
    spiral.lineColour = NextLineColour(spiral.lineColour);
    ++spiral.frameCounter;
}

void RunSpiral() {
    for (;;) {
        DrawSpiralStep();
        RotatePalette();
        // Keys are thrown away one a pass, so the BIOS buffer never fills.
        if (KeyPressed())
            ReadKey();
        // The two steering keys count while they are held down: port 60h
        // shows the last code the keyboard sent.
        if (PortIn(KeyboardDataPort) != ScanGraveAccent)
            WaitVerticalRetrace();
        if (PortIn(KeyboardDataPort) == ScanEsc)
            return;
    }
}
