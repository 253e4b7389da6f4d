#include "mixer/graphics/oscilloscope.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "console/random.h"
#include "mixer/graphics/graphic_screen.h"
#include "mixer/graphics/mode13.h"
#include "mixer/sound/dsp.h"
#include "mixer/sound/mixer_chip.h"
#include "palette/palette_full.h"

namespace {

ScopeSettings scope;

const uint16_t Columns = 255; // column i is screen column i + 32
const int16_t ZeroRow = 100;  // where s = 63 sits
const int16_t TraceTop = 37;  // row of s = 0
const uint8_t TitleColour = 116;
const uint8_t FlowFirst = 16; // the grey band that flows
const uint8_t FlowLast = 31;
const uint8_t EnvelopeAbove = 43;
const uint8_t EnvelopeBelow = 44;

struct Sweep {
    uint8_t traceRow[Columns + 1];
    uint8_t underColour[Columns + 1];
    uint8_t envelope[Columns + 1];
    uint8_t eraseColour;
    bool leave;
};

Sweep sweep;

int16_t ScreenColumn(uint16_t i) {
    return static_cast<int16_t>(i + 32);
}

void DrawBackdrop() {
    for (int16_t k = 35; k <= 68; ++k) {
        uint8_t colour = static_cast<uint8_t>(3 * k + 16);
        DrawLine(0, static_cast<int16_t>(k + 131), 319, static_cast<int16_t>(k + 131), colour);
        DrawLine(0, static_cast<int16_t>(69 - k), 319, static_cast<int16_t>(69 - k), colour);
    }
    DrawSpacedFontText(0, 5, "The Mova Kestrophone", 2);
    DrawSpacedFontText(-1, 4, "The Mova Kestrophone", 48);
    DrawFontText(51, 24, "Graphic Oscilloscope Screen", 43);
    for (int16_t k = 0; k <= 64; ++k) {
        uint8_t colour = static_cast<uint8_t>(16 + (k / 2) % 16);
        DrawLine(0, static_cast<int16_t>(101 + k), 319, static_cast<int16_t>(101 + k), colour);
        DrawLine(0, static_cast<int16_t>(99 - k), 319, static_cast<int16_t>(99 - k), colour);
    }
}

void DrawScopeTitle() {
    DrawSpacedFontText(96, 74, "The Mova", TitleColour);
    DrawSpacedFontText(72, 110, "Kestrophone", TitleColour);
}

// Blackens the window; each column's old dot is taken to be on the zero
// row over dark grey, so the first sweep leaves a grey zero line.
void ClearScope() {
    for (uint16_t i = 1; i <= Columns; ++i) {
        sweep.traceRow[i] = 63;
        sweep.underColour[i] = 8;
        DrawLine(ScreenColumn(i), 36, ScreenColumn(i), 164, 0);
    }
}

void DrawScopeGrid() {
    for (int16_t k = 1; k <= 13; ++k) {
        uint8_t colour = static_cast<uint8_t>(196 - k);
        DrawLine(33, static_cast<int16_t>(100 + 5 * k), 287, static_cast<int16_t>(100 + 5 * k),
                 colour);
        DrawLine(33, static_cast<int16_t>(100 - 5 * k), 287, static_cast<int16_t>(100 - 5 * k),
                 colour);
    }
    DrawScopeTitle();
}

// One sample in 30000 or so: a greeting, and old envelope dots are painted
// over in a colour instead of black until the screen is left.
void MaybeSayHello() {
    if (Random(30000) != 0)
        return;
    sweep.eraseColour = static_cast<uint8_t>(179 + Random(69));
    DrawSpacedFontText(115, 95, "Hello!", 0);
    DrawSpacedFontText(114, 94, "Hello!", 0);
    DrawSpacedFontText(114, 95, "Hello!", 0);
    DrawSpacedFontText(115, 94, "Hello!", 0);
    DrawSpacedFontText(113, 93, "Hello!", static_cast<uint8_t>(7 + Random(9)));
}

uint8_t TraceColour(uint8_t d) {
    return d < 17 ? 47 : d < 38 ? 44 : 40;
}

void DrawEnvelope(uint16_t i, uint8_t colourAbove, uint8_t colourBelow) {
    PutPixel(ScreenColumn(i), static_cast<int16_t>(ZeroRow - sweep.envelope[i]), colourAbove);
    PutPixel(ScreenColumn(i), static_cast<int16_t>(ZeroRow + sweep.envelope[i]), colourBelow);
}

void UpdateEnvelope(uint16_t i, uint8_t d) {
    uint8_t& envelope = sweep.envelope[i];
    if (envelope < d)
        envelope = d;
    else if (envelope > 0)
        --envelope;
    DrawEnvelope(i, EnvelopeAbove, EnvelopeBelow);
}

void MoveTraceDot(uint16_t i, uint8_t s, uint8_t colour) {
    int16_t x = ScreenColumn(i);
    PutPixel(x, static_cast<int16_t>(sweep.traceRow[i] + TraceTop), sweep.underColour[i]);
    sweep.traceRow[i] = s;
    sweep.underColour[i] = GetPixel(x, static_cast<int16_t>(s + TraceTop));
    PutPixel(x, static_cast<int16_t>(s + TraceTop), colour);
}

void ToggleGrid() {
    scope.scopeGrid = !scope.scopeGrid;
    if (scope.scopeGrid)
        DrawScopeGrid();
    else
        ClearScope();
}

void HandleExtendedKey(char scan) {
    if (scan == ScanF7)
        ToggleGrid();
    else if (scan == ScanF8)
        scope.scopeEnvelope = !scope.scopeEnvelope;
}

void HandleKey(char key) {
    switch (key) {
    case 0:
        HandleExtendedKey(ReadKey());
        break;
    case '`':
    case '-':
        scope.scopeThreshold =
            static_cast<uint8_t>(scope.scopeThreshold >= 64 ? 4 : scope.scopeThreshold * 2);
        break;
    case '~':
    case '+':
        scope.scopeThreshold =
            static_cast<uint8_t>(scope.scopeThreshold <= 4 ? 64 : scope.scopeThreshold / 2);
        break;
    default:
        sweep.leave = true;
        break;
    }
}

// The grey band flows on loud samples, and now and then on quiet ones.
void AnimatePalette(uint8_t d) {
    if (d > scope.scopeThreshold || d > Random(static_cast<uint16_t>(scope.scopeThreshold * 1000)))
        RotatePalette(FlowFirst, FlowLast);
}

// One sample in column i; answers the next column.
uint16_t SweepStep(uint16_t i) {
    uint8_t s = static_cast<uint8_t>(ReadAdcSample() / 2);
    MaybeSayHello();
    DrawEnvelope(i, sweep.eraseColour, sweep.eraseColour);
    uint8_t d = static_cast<uint8_t>(s > 64 ? s - 64 : 64 - s);
    MoveTraceDot(i, s, TraceColour(d));
    if (scope.scopeEnvelope)
        UpdateEnvelope(i, d);
    if (i == Columns) {
        if (KeyPressed())
            HandleKey(ReadKey());
        i = 0;
    }
    AnimatePalette(d);
    return static_cast<uint16_t>(i + 1);
}

void StartVisit() {
    EnterGraphicScreen();
    sweep.leave = false;
    DrawBackdrop();
    for (uint16_t i = 0; i <= Columns; ++i)
        sweep.envelope[i] = 0;
    ClearScope();
    sweep.eraseColour = 0;
    if (scope.scopeGrid)
        DrawScopeGrid();
    else
        DrawScopeTitle();
}

} // namespace

const ScopeSettings& OscilloscopeSettings() {
    return scope;
}

void OscilloscopeInit() {
    sweep = {};
    scope = {};
    scope.scopeThreshold = 16;
    scope.scopeGrid = true;
    scope.scopeEnvelope = true;
}

void OscilloscopeScreen() {
    StartVisit();
    if (!CardDetected()) {
        ShowNoCardMessage(96);
    } else {
        for (uint16_t i = 1; !sweep.leave;)
            i = SweepStep(i);
    }
    LeaveGraphicScreen();
}
