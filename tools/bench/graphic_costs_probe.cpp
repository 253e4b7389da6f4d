// GFXCOST.EXE: what the pieces of a dB-meter frame and of an oscilloscope
// sweep step cost on the PC it runs on, timed by the PIT (channel 0 in mode
// 2: one count per 838 ns input clock). Each piece runs many times; the
// report GFXCOST.TXT has one line a piece: its name and the PIT counts a run
// takes, times 100. tools/bench/dos-graphic-costs runs it in DOSBox and turns
// the counts into cycles.
#include "console/console.h"
#include "console/platform.h"
#include "console/random.h"
#include "dos/pit_clock.h"
#include "dos/tools/dos_file.h"
#include "dos/tools/tool_args.h"
#include "mixer/graphics/meter_frame.h"
#include "mixer/graphics/meter_geometry.h"
#include "mixer/graphics/mode13.h"
#include "mixer/sound/adc_peaks.h"
#include "mixer/sound/dsp.h"
#include "palette/palette.h"
#include "palette/palette_full.h"

namespace {

uint16_t report = NoFile;
int16_t level = 0;

// The PIT counts one run of piece takes, times 100, less the reading's own.
typedef void (*Piece)();

uint32_t Measure(Piece piece, uint16_t runs) {
    uint32_t counts = 0;
    for (uint16_t i = 0; i < runs; ++i) {
        uint16_t before = PitCounter();
        piece();
        counts += static_cast<uint16_t>(before - PitCounter());
    }
    return counts * 100 / runs;
}

void Nothing() {}

void WriteNumber(uint32_t value) {
    char text[11];
    FormatDecimal(text, value);
    FileWriteText(report, text);
}

uint32_t emptyCounts = 0;

void Report(const char* name, Piece piece, uint16_t runs) {
    uint32_t counts = Measure(piece, runs);
    FileWriteText(report, name);
    FileWriteText(report, " ");
    WriteNumber(counts > emptyCounts ? counts - emptyCounts : 0);
    FileWriteText(report, "\r\n");
}

void AdcPeaks() {
    ReadAdcPeaks();
}
void AdcSample() {
    ReadAdcSample();
}
void BoxClear() {
    FillBox(50, 101, 130, 131, 0);
}
void BarBase() {
    DrawLine(31, 170, 288, 170, 15);
}
void Bar() {
    DrawLine(95, 170, 160, 170, 13);
}
// The levels in turn, so the figure is the mean over all 129 pointers.
void Pointer() {
    DrawLine(90, 134, static_cast<int16_t>(90 - PointerAcross(level)),
             static_cast<int16_t>(120 - PointerUp(level)), 51);
    level = static_cast<int16_t>(level == 128 ? 0 : level + 1);
}
void MarkerPixels(int16_t tenths, uint8_t colour) {
    MarkerOffsets at = MarkerAt(tenths);
    int16_t x = static_cast<int16_t>(90 - at.across);
    PutPixel(x, static_cast<int16_t>(120 - at.upper), colour);
    PutPixel(x, static_cast<int16_t>(120 - at.trail), colour);
}
void Marker() {
    MarkerPixels(640, 15);
}
// Where a result is stored, so the image's whole-program optimiser keeps
// the work that made it.
volatile int16_t kept = 0;

void MarkerOffsetsOnly() {
    kept = MarkerAt(640).trail;
}
// Both meters' trails: 104 steps, four markers each.
void Trails() {
    for (int16_t t = 18; t <= 121; ++t) {
        MarkerPixels(static_cast<int16_t>(640 + t), 0);
        MarkerPixels(static_cast<int16_t>(640 - t), 0);
        MarkerPixels(static_cast<int16_t>(640 + t), 0);
        MarkerPixels(static_cast<int16_t>(640 - t), 0);
    }
}
// A frame whose levels and markers all moved since the last: drawn in full.
void MovingFrame() {
    static int16_t step = 0;
    step = static_cast<int16_t>(step ^ 1);
    DrawMeterFrame(MeterFrame{static_cast<int16_t>(64 + step), static_cast<int16_t>(-64 - step),
                              static_cast<int16_t>(100 + step), static_cast<int16_t>(120 + step)});
}
void StillFrame() {
    DrawMeterFrame(MeterFrame{64, -64, 100, 120});
}
void KeyTest() {
    KeyPressed();
}
void Pixel() {
    PutPixel(100, 100, 7);
}
void PixelRead() {
    kept = GetPixel(100, 100);
}
void RandomNumber() {
    kept = static_cast<int16_t>(Random(30000));
}
void Rotation() {
    RotatePalette(16, 31);
}
// The demo's palette step: the same rotation over entries 1..255.
void DemoRotation() {
    RotateEntries(1, 255);
}
void Retrace() {
    WaitVerticalRetrace();
}

struct Entry {
    const char* name;
    Piece piece;
    uint16_t runs;
};

const Entry Pieces[] = {
    {"adc-peaks", AdcPeaks, 200},
    {"adc-sample", AdcSample, 500},
    {"box-clear", BoxClear, 50},
    {"bar-base", BarBase, 100},
    {"bar", Bar, 200},
    {"pointer", Pointer, 258},
    {"marker", Marker, 500},
    {"marker-offsets", MarkerOffsetsOnly, 500},
    {"trails", Trails, 5},
    {"meter-frame", MovingFrame, 20},
    {"meter-frame-same", StillFrame, 20},
    {"key-test", KeyTest, 200},
    {"pixel-write", Pixel, 1000},
    {"pixel-read", PixelRead, 1000},
    {"random", RandomNumber, 1000},
    {"rotation", Rotation, 200},
    {"demo-rotation", DemoRotation, 20},
    {"retrace", Retrace, 20},
};

} // namespace

extern "C" [[noreturn]] void DosMain() {
    ConsoleInit();
    DspInit();
    DspReset(2);
    report = FileCreate("GFXCOST.TXT");
    if (report == NoFile)
        ProgramExit(1);
    PitSetMode(2);
    emptyCounts = Measure(Nothing, 1000);
    FileWriteText(report, "empty ");
    WriteNumber(emptyCounts);
    FileWriteText(report, "\r\n");
    SetMode13();
    StartMeterFrames();
    for (const Entry& entry : Pieces)
        Report(entry.name, entry.piece, entry.runs);
    PitSetMode(3);
    BiosSetVideoMode(3);
    FileClose(report);
    ProgramExit(0);
}
