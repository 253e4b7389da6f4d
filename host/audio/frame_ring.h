// A ring of frames (stereo unless told) between one producer and one consumer thread (the
// program and a sound device's callback), without locks.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Sample> class FrameRing {
  public:
    explicit FrameRing(size_t frames, size_t channels = 2)
        : samples_(channels * frames), capacity_(frames), channels_(channels) {}
    size_t Capacity() const { return capacity_; }
    size_t Fill() const {
        return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
    }
    // Answers how many frames went in (fewer when the ring is full).
    size_t Push(const Sample* stereo, size_t frames) {
        size_t w = written_.load(std::memory_order_relaxed);
        size_t room = capacity_ - (w - read_.load(std::memory_order_acquire));
        size_t n = frames < room ? frames : room;
        Span(w, n, [&](size_t at, size_t from, size_t count) {
            std::copy_n(stereo + channels_ * from, channels_ * count, &samples_[channels_ * at]);
        });
        written_.store(w + n, std::memory_order_release);
        return n;
    }
    // Answers how many frames came out (fewer when the ring runs dry).
    size_t Pop(Sample* stereo, size_t frames) {
        size_t r = read_.load(std::memory_order_relaxed);
        size_t have = written_.load(std::memory_order_acquire) - r;
        size_t n = frames < have ? frames : have;
        Span(r, n, [&](size_t at, size_t from, size_t count) {
            std::copy_n(&samples_[channels_ * at], channels_ * count, stereo + channels_ * from);
        });
        read_.store(r + n, std::memory_order_release);
        return n;
    }
    // The consumer's side: drops frames so at most keep remain.
    void DropTo(size_t keep) {
        size_t r = read_.load(std::memory_order_relaxed);
        size_t have = written_.load(std::memory_order_acquire) - r;
        if (have > keep)
            read_.store(r + have - keep, std::memory_order_release);
    }

  private:
    // The n frames from position start, as at most two runs that do not
    // wrap: copied whole rather than a frame and a division at a time (the
    // sound goes through twice, 44100 frames a second).
    template <typename Copy> void Span(size_t start, size_t n, Copy copy) const {
        if (n == 0)
            return;
        size_t at = start % capacity_;
        size_t first = n < capacity_ - at ? n : capacity_ - at;
        if (first > 0)
            copy(at, 0, first);
        if (n > first)
            copy(0, first, n - first);
    }

    std::vector<Sample> samples_;
    size_t capacity_, channels_;
    std::atomic<size_t> written_{0}, read_{0};
};
