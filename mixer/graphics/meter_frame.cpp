#include "mixer/graphics/meter_frame.h"

#include "console/platform.h"
#include "mixer/graphics/meter_geometry.h"
#include "mixer/graphics/mode13.h"

namespace {

const int16_t BarRow = 170;
const uint8_t Black = 0;
const uint8_t White = 15;
const uint8_t BarColour = 13;

// The marker trails reach from 1.8 to 12.1 levels out, a tenth at a time.
const int16_t TrailStart = 18;
const int16_t TrailEnd = 121;
// The markers stay between 1 and 127 levels (2 and 254 half levels).
const int16_t FirstTenths = 10 - TrailEnd;
const int16_t LastTenths = 1270 + TrailEnd;
const int16_t BandTenths = LastTenths - FirstTenths + 1;

// A marker position's pixels as window offsets from its meter's centre
// column on row 0: radii 33 and 33.9 for the marker, 33 and 34 for a trail.
struct BandPixels {
    uint16_t upper, lower, trail;
};

struct MeterFrameState {
    BandPixels band[BandTenths];
    BandPixels beyond; // a position outside the band, worked out when asked
    MeterFrame shown;
    bool anyShown;
};

MeterFrameState meterFrame;

uint16_t BandOffset(int16_t up, int16_t across) {
    return static_cast<uint16_t>((CentreRow - up) * ScreenWidth - across);
}

BandPixels WorkOutBandPixels(int16_t tenths) {
    MarkerOffsets at = MarkerAt(tenths);
    return BandPixels{BandOffset(at.upper, at.across), BandOffset(at.lower, at.across),
                      BandOffset(at.trail, at.across)};
}

const BandPixels& BandAt(int16_t tenths) {
    if (tenths >= FirstTenths && tenths <= LastTenths)
        return meterFrame.band[tenths - FirstTenths];
    meterFrame.beyond = WorkOutBandPixels(tenths);
    return meterFrame.beyond;
}

int16_t Tenths(int16_t halves) {
    return static_cast<int16_t>(5 * halves);
}

void PutMarker(int16_t centre, int16_t tenths) {
    const BandPixels& at = BandAt(tenths);
    VideoPoke(static_cast<uint16_t>(centre + at.upper), White);
    VideoPoke(static_cast<uint16_t>(centre + at.lower), White);
}

void EraseTrailStep(int16_t centre, int16_t tenths) {
    const BandPixels& at = BandAt(tenths);
    VideoPoke(static_cast<uint16_t>(centre + at.upper), Black);
    VideoPoke(static_cast<uint16_t>(centre + at.trail), Black);
}

// Clears what earlier markers left on the arc on both sides of each marker.
void ClearMarkerTrails(int16_t leftHalves, int16_t rightHalves) {
    int16_t left = Tenths(leftHalves), right = Tenths(rightHalves);
    for (int16_t t = TrailStart; t <= TrailEnd; ++t) {
        EraseTrailStep(LeftCentre, static_cast<int16_t>(left + t));
        EraseTrailStep(LeftCentre, static_cast<int16_t>(left - t));
        EraseTrailStep(RightCentre, static_cast<int16_t>(right + t));
        EraseTrailStep(RightCentre, static_cast<int16_t>(right - t));
    }
}

// The pointer's tip: across by one level's cosine, up by another's sine.
void DrawPointer(int16_t centre, int16_t acrossLevel, int16_t upLevel, uint8_t colour) {
    DrawLine(centre, PivotRow, static_cast<int16_t>(centre - PointerAcross(acrossLevel)),
             static_cast<int16_t>(CentreRow - PointerUp(upLevel)), colour);
}

bool SameFrame(const MeterFrame& a, const MeterFrame& b) {
    return a.left == b.left && a.right == b.right && a.needleLeft == b.needleLeft &&
           a.needleRight == b.needleRight;
}

} // namespace

void StartMeterFrames() {
    meterFrame = {};
    for (int16_t i = 0; i < BandTenths; ++i)
        meterFrame.band[i] = WorkOutBandPixels(static_cast<int16_t>(FirstTenths + i));
}

void DrawMeterFrame(const MeterFrame& frame) {
    if (meterFrame.anyShown && SameFrame(frame, meterFrame.shown))
        return;
    FillBox(50, 101, 130, 131, Black);
    DrawLine(31, BarRow, 288, BarRow, White);
    DrawPointer(LeftCentre, frame.left, frame.left, LeftColour);
    DrawLine(static_cast<int16_t>(159 - frame.left), BarRow, 160, BarRow, BarColour);
    PutMarker(LeftCentre, Tenths(frame.needleLeft));
    FillBox(190, 101, 270, 131, Black);
    DrawPointer(RightCentre, frame.right, static_cast<int16_t>(-frame.right), RightColour);
    DrawLine(159, BarRow, static_cast<int16_t>(160 - frame.right), BarRow, BarColour);
    PutMarker(RightCentre, Tenths(frame.needleRight));
    ClearMarkerTrails(frame.needleLeft, frame.needleRight);
    meterFrame.shown = frame;
    meterFrame.anyShown = true;
}
