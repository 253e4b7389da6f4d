// What a listener missed, found from when the sound device asks for
// frames. A server that runs dry (its client's thread was late by more
// than its buffer) plays silence, then goes on from where it was: the
// frames it has taken stay behind the clock by the gap for good. A late
// callback that the server's buffer covered only moves one call: the next
// ones come back to back and catch up.
//
// So each callback notes its lead, the frames taken before it less the
// frames the clock says have played; the largest lead of each half
// second is where the stream stands. Falling by more than Threshold for
// two half seconds running is a gap of that length; a thread late for a
// whole half second catches up in the next; smaller moves are the
// device's clock drifting from the host's, followed as they come.
#pragma once

#include <algorithm>
#include <cstdint>

class GapCounter {
  public:
    static constexpr int64_t WindowNanos = 500000000;
    static constexpr double ThresholdSeconds = 0.003;

    explicit GapCounter(uint32_t rate) : rate_(rate) {}

    // At the start of a callback: the frames taken before it, and now.
    void Taken(uint64_t framesBefore, int64_t nanos) {
        if (!started_) {
            started_ = true;
            start_ = nanos;
            windowEnd_ = nanos + WindowNanos;
        }
        if (nanos >= windowEnd_)
            CloseWindow(nanos);
        double lead =
            static_cast<double>(framesBefore) - static_cast<double>(nanos - start_) * rate_ / 1e9;
        if (!haveWindow_ || lead > windowLead_)
            windowLead_ = lead;
        haveWindow_ = true;
    }

    uint64_t Gaps() const { return gaps_; }
    double MissedSeconds() const { return missedFrames_ / rate_; }

  private:
    // A half second whose lead fell is held until the next one says
    // whether the stream stayed behind (a gap) or caught up (a thread
    // late for the whole half second).
    void CloseWindow(int64_t nanos) {
        if (haveWindow_) {
            double floor = baseline_ - ThresholdSeconds * rate_;
            if (!haveBaseline_) {
                baseline_ = windowLead_;
                haveBaseline_ = true;
            } else if (windowLead_ >= floor) {
                baseline_ = windowLead_;
                suspect_ = false;
            } else if (suspect_) {
                double behind = std::max(windowLead_, suspectLead_);
                ++gaps_;
                missedFrames_ += baseline_ - behind;
                baseline_ = windowLead_;
                suspect_ = false;
            } else {
                suspect_ = true;
                suspectLead_ = windowLead_;
            }
        }
        haveWindow_ = false;
        while (windowEnd_ <= nanos)
            windowEnd_ += WindowNanos;
    }

    double rate_;
    bool started_ = false, haveWindow_ = false, haveBaseline_ = false, suspect_ = false;
    int64_t start_ = 0, windowEnd_ = 0;
    double windowLead_ = 0, baseline_ = 0, missedFrames_ = 0, suspectLead_ = 0;
    uint64_t gaps_ = 0;
};
