// Band-limited interpolation between the frames of a stereo stream, for a
// source whose rate is not the output's: a windowed sinc (Kaiser), its
// cut-off below the lower of the two Nyquist frequencies, so neither
// images (a slower source) nor aliases (a faster one) reach the output.
#pragma once

#include <cstddef>
#include <vector>

class SincResampler {
  public:
    // inputPerOutput: the source's rate over the output's (up to 8).
    void Configure(double inputPerOutput);
    // Frames a value needs on each side of its place.
    size_t Reach() const { return reach_; }
    // The value at fraction (0 <= fraction < 1) past window frame
    // Reach() - 1, where window holds 2 * Reach() stereo frames in order.
    void At(const float* window, double fraction, float& left, float& right) const;

  private:
    float Kernel(double distance) const;
    size_t reach_ = 0;
    double ratio_ = 0;
    std::vector<float> table_; // the kernel at TableSteps points a frame, from 0 to reach_
};
