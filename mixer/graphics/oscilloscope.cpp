#include "mixer/graphics/oscilloscope.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "console/platform.h"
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
// s runs from 0 to 127, so the trace covers rows 37 to 164.
const int16_t TraceTop = 37;  // row of s = 0
const uint8_t TitleColour = 116;
const uint8_t FlowFirst = 16; // the grey band that flows
const uint8_t FlowLast = 31;
const uint8_t EnvelopeAbove = 43;
const uint8_t EnvelopeBelow = 44;

// The arrays are indexed by column from 1, hence the extra entry. underColour is what the trace
// dot hides, such as a grid line.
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
        // These are the colours AnimatePalette rotates. ClearScope later blackens the middle, so
        // the stripes stay visible only around the window.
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
        // Row 36 is included because the envelope reaches one row above the trace: s = 0 gives d =
        // 64.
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
// over in a colour instead of black until the screen is left. Kept out of
// the sample step, which takes in everything it calls.
[[gnu::noinline]] void SayHello() {
    sweep.eraseColour = static_cast<uint8_t>(179 + Random(69));
    DrawSpacedFontText(115, 95, "Hello!", 0);
    DrawSpacedFontText(114, 94, "Hello!", 0);
    DrawSpacedFontText(114, 95, "Hello!", 0);
    DrawSpacedFontText(115, 94, "Hello!", 0);
    DrawSpacedFontText(113, 93, "Hello!", static_cast<uint8_t>(7 + Random(9)));
}

void MaybeSayHello() {
    if (Random(30000) == 0)
        SayHello();
}

uint8_t TraceColour(uint8_t d) {
    return d < 17 ? 47 : d < 38 ? 44 : 40;
}

// The sweep's pixels are written as window offsets: a sample costs a
// handful of them, and the column's offset is worked out once.
uint16_t ColumnPixel(uint16_t x, int16_t row) {
    return static_cast<uint16_t>(row * ScreenWidth + x);
}

uint8_t NextEnvelope(uint8_t envelope, uint8_t d) {
    if (envelope < d)
        return d;
    return static_cast<uint8_t>(envelope > 0 ? envelope - 1 : 0);
}

// An old envelope dot is painted over unless the trace dot, staying where
// it is, takes the pixel again at once.
void EraseEnvelopeDot(uint16_t pixel, bool dotStays, uint16_t dot) {
    if (!dotStays || pixel != dot)
        VideoPoke(pixel, sweep.eraseColour);
}

// Column i's sample: the old envelope dots painted over, the trace dot
// moved, the new envelope dots drawn. A pixel that a later write of the same
// sample covers is left out, and a dot that stays on its row keeps the
// colour it found: the column ends as the whole sequence of writes leaves it.
// Pixels are window offsets from the column's zero-row pixel.
void DrawSample(uint16_t i, uint8_t s, uint8_t d) {
    uint16_t zero = ColumnPixel(static_cast<uint16_t>(ScreenColumn(i)), ZeroRow);
    uint16_t dot = static_cast<uint16_t>(zero + (s + TraceTop - ZeroRow) * ScreenWidth);
    uint8_t old = sweep.envelope[i];
    uint16_t reach = static_cast<uint16_t>(old * ScreenWidth);
    bool stays = s == sweep.traceRow[i];
    EraseEnvelopeDot(static_cast<uint16_t>(zero - reach), stays, dot);
    if (old != 0)
        EraseEnvelopeDot(static_cast<uint16_t>(zero + reach), stays, dot);
    if (!stays) {
        VideoPoke(
            static_cast<uint16_t>(zero + (sweep.traceRow[i] + TraceTop - ZeroRow) * ScreenWidth),
            sweep.underColour[i]);
        sweep.traceRow[i] = s;
        sweep.underColour[i] = VideoPeek(dot);
    }
    if (!scope.scopeEnvelope) {
        VideoPoke(dot, TraceColour(d));
        return;
    }
    uint8_t envelope = NextEnvelope(old, d);
    sweep.envelope[i] = envelope;
    reach = static_cast<uint16_t>(envelope * ScreenWidth);
    // On the zero row the lower dot's colour is the one that stays.
    uint16_t above = static_cast<uint16_t>(zero - reach),
             below = static_cast<uint16_t>(zero + reach);
    if (dot != above && dot != below)
        VideoPoke(dot, TraceColour(d));
    if (envelope != 0)
        VideoPoke(above, EnvelopeAbove);
    VideoPoke(below, EnvelopeBelow);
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

// Out of the sample step too: a key comes once in many sweeps.
[[gnu::noinline]] void HandleKey(char key) {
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
    // With a threshold of 16 and d = 8, about one sample in 2000 passes the second test. The
    // largest threshold gives 64000, which still fits 16 bits; 128 would not.
    if (d > scope.scopeThreshold || d > Random(static_cast<uint16_t>(scope.scopeThreshold * 1000)))
        RotatePalette(FlowFirst, FlowLast);
}

// One sample in column i; answers the next column.
uint16_t SweepStep(uint16_t i) {
    uint8_t s = static_cast<uint8_t>(ReadAdcSample() / 2);
    MaybeSayHello();
    uint8_t d = static_cast<uint8_t>(s > 64 ? s - 64 : 64 - s);
    DrawSample(i, s, d);
    if (i == Columns) {
        if (KeyPressed())
            HandleKey(ReadKey());
        i = 0;
    }
    AnimatePalette(d);
    return static_cast<uint16_t>(i + 1);
}

// At a 386SX's speed a sweep's 255 samples only just fit in a retrace
// period, so the loop has the steps, with the platform's port and video
// accesses and the random steps, inlined rather than called.
[[gnu::flatten]] void SweepUntilLeft() {
    for (uint16_t i = 1; !sweep.leave;)
        i = SweepStep(i);
}

// sweep outlives a visit, so its parts are set anew here. ClearScope must follow DrawBackdrop,
// whose stripes run across the window.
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
        SweepUntilLeft();
    }
    LeaveGraphicScreen();
}
