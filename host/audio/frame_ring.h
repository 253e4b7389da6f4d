// A ring of stereo frames between one producer and one consumer thread (the
// program and a sound device's callback), without locks.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Sample> class FrameRing {
  public:
    explicit FrameRing(size_t frames) : samples_(2 * frames), capacity_(frames) {}
    size_t Capacity() const { return capacity_; }
    size_t Fill() const {
        return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
    }
    // Answers how many frames went in (fewer when the ring is full).
    size_t Push(const Sample* stereo, size_t frames) {
        size_t w = written_.load(std::memory_order_relaxed);
        size_t room = capacity_ - (w - read_.load(std::memory_order_acquire));
        size_t n = frames < room ? frames : room;
        for (size_t i = 0; i < n; ++i) {
            size_t at = (w + i) % capacity_;
            samples_[2 * at] = stereo[2 * i];
            samples_[2 * at + 1] = stereo[2 * i + 1];
        }
        written_.store(w + n, std::memory_order_release);
        return n;
    }
    // Answers how many frames came out (fewer when the ring runs dry).
    size_t Pop(Sample* stereo, size_t frames) {
        size_t r = read_.load(std::memory_order_relaxed);
        size_t have = written_.load(std::memory_order_acquire) - r;
        size_t n = frames < have ? frames : have;
        for (size_t i = 0; i < n; ++i) {
            size_t at = (r + i) % capacity_;
            stereo[2 * i] = samples_[2 * at];
            stereo[2 * i + 1] = samples_[2 * at + 1];
        }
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
    std::vector<Sample> samples_;
    size_t capacity_;
    std::atomic<size_t> written_{0}, read_{0};
};
