/*
 * Each pass turns the highest and lowest ADC sample into a left level (positive half-wave) and a
 * right level (negative half-wave) and draws both. The upper part does the sampling, so it must
 * run before the lower meter, which reuses the stored right level. The holds that let a level fall
 * slowly live in levelHolds, which crazy mode reads too.
 */
#include "mixer/ui/level_monitor.h"

#include "console/console.h"
#include "mixer/sound/card_ports.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/screen_utils.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/write_at.h"
#include "mixer/ui/level_columns.h"

namespace {

LevelMonitorState levelMonitor;

const uint8_t LevelsPerColumnCell = 12;
const uint8_t MeterColumn = 10;
const uint8_t MeterWidth = 65;
const uint8_t MeterFill = 0x16;
const uint8_t MeterRest = '.';
const uint8_t ClipAbove = 78;
const uint8_t ClearBelow = 48;
const uint8_t ClipBorder = 36;

struct ClipMarker {
    uint8_t column;
    uint8_t row;
    const char* clear;
};

const ClipMarker LeftMarker = {3, 23, " \x11"};
const ClipMarker RightMarker = {77, 24, "\x10 "};

// Without a card the peaks are the wrong way round, highest 0 and lowest 255, so both candidates
// are negative and the levels sink to zero.
void TakeSamples() {
    if (CardDetected())
        levelMonitor.peaks = ReadAdcPeaks();
    else
        levelMonitor.peaks = AdcPeaks{0, 255};
}

// A new peak shows at once; otherwise the hold falls back by one a pass.
// Both halves work on the positive side: the negative hold is mirrored.
int16_t FollowPeak(int16_t candidate, int16_t& hold) {
    // With a hold of 40, a candidate of 39 or more replaces it, and a candidate of 10 leaves 39.
    if (candidate >= hold - 1)
        hold = candidate;
    else
        hold = static_cast<int16_t>(hold - 1);
    // In silence the hold can go below zero; the callers cast to uint8_t, so the result is clamped
    // here.
    return hold < 0 ? 0 : hold;
}

uint8_t PositiveLevel() {
    return static_cast<uint8_t>(
        FollowPeak(static_cast<int16_t>(levelMonitor.peaks.highest - AdcRestSample),
                   levelHolds.levelHoldPositive));
}

uint8_t NegativeLevel() {
    int16_t mirrored = static_cast<int16_t>(-levelHolds.levelHoldNegative);
    uint8_t level = static_cast<uint8_t>(
        FollowPeak(static_cast<int16_t>(AdcRestSample - levelMonitor.peaks.lowest), mirrored));
    levelHolds.levelHoldNegative = static_cast<int16_t>(-mirrored);
    return level;
}

// Level 128 gives 6528 / 65 = 100, so the full range stays within 100 percent.
uint8_t MeterPercent(uint8_t level) {
    return static_cast<uint8_t>(level * 51 / 65);
}

// Between the two thresholds marker and border stay as they are.
void ShowClipMarker(const ClipMarker& marker, uint8_t level) {
    if (level > ClipAbove) {
        WriteAt(marker.column, marker.row, "\xDB\xDB");
        SetBorderColor(ClipBorder);
    } else if (level < ClearBelow) {
        WriteAt(marker.column, marker.row, marker.clear);
        SetBorderColor(0);
    }
}

} // namespace

const LevelMonitorState& LevelMonitor() {
    return levelMonitor;
}

void LevelMonitorInit() {
    LevelHoldsInit();
    levelMonitor = {};
}

void LevelMonitorUpToRightColumn() {
    TakeSamples();
    levelMonitor.levelLeft = PositiveLevel();
    DrawLevelColumns(static_cast<uint8_t>(levelMonitor.levelLeft / LevelsPerColumnCell),
                     LeftColumn);
    SetTextAttribute(UpperMeterText);
    DrawBar(MeterColumn, 23, MeterWidth, MeterPercent(levelMonitor.levelLeft), MeterFill,
            MeterRest);
    ShowClipMarker(LeftMarker, levelMonitor.levelLeft);
    levelMonitor.levelRight = NegativeLevel();
    DrawLevelColumns(static_cast<uint8_t>(levelMonitor.levelRight / LevelsPerColumnCell),
                     RightColumn);
    // Leaves the colour in force for the CD position display, which the idle pass draws before the
    // lower meter.
    SetTextAttribute(CdPositionText);
}

void LevelMonitorLowerMeter() {
    SetTextAttribute(LowerMeterText);
    // The percentage and the two characters are swapped so that this bar grows from the right: at
    // level 65, 49 percent of dots come first, then the fill.
    DrawBar(MeterColumn, 24, MeterWidth,
            static_cast<uint8_t>(100 - MeterPercent(levelMonitor.levelRight)), MeterRest,
            MeterFill);
    ShowClipMarker(RightMarker, levelMonitor.levelRight);
}

void UpdateLevelDisplay() {
    LevelMonitorUpToRightColumn();
    LevelMonitorLowerMeter();
}
