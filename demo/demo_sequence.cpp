#include "demo/demo_sequence.h"

#include "console/console.h"
#include "console/platform.h"
#include "demo/big_font.h"
#include "demo/demo.h"
#include "demo/scenes.h"
#include "demo/spiral.h"
#include "demo/svga.h"
#include "palette/palette_demo.h"

namespace {

const uint8_t TextMode = 3;

// Draws a scene while the display is blank, then shows it at once.
void DrawHidden(void (*scene)()) {
    ScreenOff();
    scene();
    ScreenOn();
}

void DrawUpperWheel() {
    DrawWheel(160, 80, 30);
}

void DrawLowerWheel() {
    DrawWheel(160, 400, 30);
}

} // namespace

void DrawDemoScenes() {
    DrawTitleCaptions();
    DrawHidden(DrawUpperFan);
    DrawCircleTrail(2, 350);
    DrawHidden(DrawLowerFrames);
    DrawCircleTrail(220, 30);
    DrawHidden(DrawTriangle);
    DrawDiagonalBand(2, 30);
    DrawHidden(DrawUpperWheel);
    DrawDiagonalBand(220, 350);
    DrawHidden(DrawLowerWheel);
}

void DemoMain() {
    ConsoleInit();
    BigFontInit();
    SvgaInit();
    PaletteInit();
    SavePalette();
    SetSvgaMode();
    SpiralInit();
    DrawDemoScenes();
    // Keys pressed during the scenes wait in the buffer for the spiral.
    RunSpiral();
    RestorePalette();
    BiosSetVideoMode(TextMode);
    ProgramExit(0);
}
