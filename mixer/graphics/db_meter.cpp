/*
 * Paints the dB meter's backdrop once, then shows frames until a key is waiting. Each frame turns
 * the ADC peaks into two held levels, lets the slow markers creep after them and passes all four
 * values to DrawMeterFrame. The holds live in levelHolds and carry over from one visit to the
 * next, while the markers start afresh. The backdrop needs the graphic screen entered first, and
 * StartMeterFrames must run before the first frame.
 */
#include "mixer/graphics/db_meter.h"

#include "console/console.h"
#include "mixer/graphics/graphic_screen.h"
#include "mixer/graphics/meter_frame.h"
#include "mixer/graphics/meter_geometry.h"
#include "mixer/graphics/mode13.h"
#include "mixer/sound/adc_peaks.h"
#include "mixer/sound/card_ports.h"
#include "mixer/sound/mixer_chip.h"
#include "palette/palette.h"

namespace {

struct Label {
    int16_t x, y;
    const char* text;
    uint8_t colour;
};

const Label Labels[] = {
    {22, 120, "-20", 48}, {54, 78, "dB", 51},    {106, 78, "0", 44}, {130, 120, "+6", 40},
    {194, 78, "dB", 53},  {163, 120, "-20", 48}, {246, 78, "0", 44}, {271, 120, "+6", 40},
};

// The slow markers, in half levels.
int16_t needleLeft;
int16_t needleRight;

void DrawBands() {
    for (int16_t k = 0; k < 64; ++k) {
        // The lower band brightens and fades again: k = 0 gives 16, k = 31 and 32 give 31, k = 63
        // gives 16. The upper band runs on from 16 to 47.
        uint8_t lower = static_cast<uint8_t>(k < 32 ? 16 + k / 2 : 47 - k / 2);
        DrawLine(0, static_cast<int16_t>(138 + k), 319, static_cast<int16_t>(138 + k), lower);
        DrawLine(0, static_cast<int16_t>(74 - k), 319, static_cast<int16_t>(74 - k),
                 static_cast<uint8_t>(16 + k / 2));
    }
}

void DrawBevel() {
    for (int16_t k = 0; k < 32; ++k) {
        uint8_t colour = static_cast<uint8_t>(16 + k / 2);
        int16_t right = static_cast<int16_t>(319 - k);
        // The top edge closes in a third as fast as the sides, so up to three lines share a row
        // and the last drawn shows.
        int16_t top = static_cast<int16_t>(k / 3);
        DrawLine(k, static_cast<int16_t>(138 + k), k, static_cast<int16_t>(201 - k), colour);
        DrawLine(k, static_cast<int16_t>(74 - k), k, top, colour);
        DrawLine(right, static_cast<int16_t>(74 - k), right, top, colour);
        DrawLine(right, static_cast<int16_t>(138 + k), right, static_cast<int16_t>(201 - k),
                 colour);
        DrawLine(k, top, right, top, colour);
    }
}

void DrawTitle() {
    // Font pixels stand 2 apart, so this copy, one pixel right and down, falls between the pixels
    // of the next.
    DrawSpacedFontText(33, 25, "Mova Kestrophone", 2);
    DrawSpacedFontText(32, 24, "Mova Kestrophone", 48);
    DrawFontText(56, 14, "Graphic dB Meter Screen of", 0);
}

uint8_t ScaleColour(int16_t k) {
    return k <= 100 ? 48 : k <= 150 ? 44 : 40;
}

// Two dotted arcs a meter: 12 green, 6 yellow and 3 red dots each.
void DrawScaleDots() {
    for (int16_t k = 8; k <= 168; k = static_cast<int16_t>(k + 8)) {
        ScaleDot dot = ScaleDotAt(k);
        uint8_t colour = ScaleColour(k);
        int16_t innerX = dot.innerX, innerY = dot.innerY;
        int16_t outerX = dot.outerX, outerY = dot.outerY;
        PutPixel(static_cast<int16_t>(LeftCentre - innerX),
                 static_cast<int16_t>(CentreRow - innerY), colour);
        PutPixel(static_cast<int16_t>(RightCentre - innerX),
                 static_cast<int16_t>(CentreRow - innerY), colour);
        PutPixel(static_cast<int16_t>(LeftCentre - outerX),
                 static_cast<int16_t>(CentreRow - outerY), colour);
        PutPixel(static_cast<int16_t>(RightCentre - outerX),
                 static_cast<int16_t>(CentreRow - outerY), colour);
    }
}

// A small ring round each pivot, open at the top.
void DrawPivots() {
    for (int16_t k = 0; k <= 255; ++k) {
        // The sine counts downwards here, so -38 to 217 degrees passes through the bottom and
        // leaves the gap around 270, the top.
        int16_t degrees = static_cast<int16_t>(k - 38);
        int16_t dx = PivotAcross(degrees), dy = PivotDown(degrees);
        PutPixel(static_cast<int16_t>(LeftCentre - dx), static_cast<int16_t>(PivotRow + dy),
                 LeftColour);
        PutPixel(static_cast<int16_t>(RightCentre - dx), static_cast<int16_t>(PivotRow + dy),
                 RightColour);
    }
}

// The bands come first because the bevel and title are drawn over them.
void DrawBackdrop() {
    DrawBands();
    DrawBevel();
    DrawTitle();
    DrawScaleDots();
    DrawPivots();
    for (const Label& label : Labels)
        DrawFontText(label.x, label.y, label.text, label.colour);
}

struct Peaks {
    int16_t highest, lowest;
};

Peaks SamplePeaks() {
    AdcPeaks peaks = ReadAdcPeaks();
    return Peaks{static_cast<int16_t>(peaks.highest - AdcRestSample),
                 static_cast<int16_t>(peaks.lowest - AdcRestSample)};
}

void DrawFrame() {
    Peaks peaks = SamplePeaks();
    int16_t left = FollowPositivePeak(levelHolds.levelHoldPositive, peaks.highest);
    CreepMarker(needleLeft, left);
    // Holds the loop to one frame per retrace, which sets how fast holds fall and markers creep.
    WaitVerticalRetrace();
    int16_t right = FollowNegativePeak(levelHolds.levelHoldNegative, peaks.lowest);
    // The right level is 0 or below; negated, it moves its marker over the same positive range as
    // the left one.
    CreepMarker(needleRight, static_cast<int16_t>(-right));
    DrawMeterFrame(MeterFrame{left, right, needleLeft, needleRight});
}

} // namespace

int16_t FollowPositivePeak(int16_t& hold, int16_t peak) {
    int16_t level;
    // With hold 100, a peak of 50 gives 98, but a peak of 99 is taken as it is.
    if (hold - 2 > peak) {
        hold = static_cast<int16_t>(hold - 2);
        level = hold;
    } else {
        level = peak;
        hold = peak;
    }
    // Only the answer is limited to 0; the hold itself may go negative.
    return level < 0 ? 0 : level;
}

int16_t FollowNegativePeak(int16_t& hold, int16_t peak) {
    int16_t level;
    // Mirror of the positive side: hold -100 and peak -50 give -98.
    if (hold + 2 < peak) {
        hold = static_cast<int16_t>(hold + 2);
        level = hold;
    } else {
        level = peak;
        hold = peak;
    }
    return level > 0 ? 0 : level;
}

void CreepMarker(int16_t& markerHalves, int16_t level) {
    // For level 100 a marker rising from 128 stops at 198, one level short; a falling one stops at
    // 202.
    if (markerHalves + 2 < 2 * level)
        ++markerHalves;
    if (markerHalves - 2 > 2 * level)
        --markerHalves;
}

void DbMeterScreen() {
    EnterGraphicScreen();
    needleLeft = needleRight = 128; // level 64
    DrawBackdrop();
    // Also forgets the last frame shown, which would otherwise let an equal first frame be skipped
    // on the new screen.
    StartMeterFrames();
    if (!CardDetected()) {
        ShowNoCardMessage(155);
    } else {
        // At least one frame is drawn, and the key that ends the loop is left for
        // LeaveGraphicScreen to discard.
        do
            DrawFrame();
        while (!KeyPressed());
    }
    LeaveGraphicScreen();
}
