#include "host/sim/sinc_resampler.h"

#include <algorithm>
#include <cmath>

namespace {

const double Pi = 3.14159265358979323846;
// Zero crossings of the sinc on each side: with the window below, images
// and aliases stay about 80 dB down past the transition band.
const double ZeroCrossings = 16;
const double KaiserBeta = 8.0;
// The pass band ends at 91 % of the lower Nyquist frequency (20 kHz of
// 22.05), the transition band taking the rest.
const double CutOff = 0.91;
const size_t TableSteps = 512; // kernel points per frame, linearly interpolated
const double LargestRatio = 8;

// The zeroth-order modified Bessel function, by its series.
double BesselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

} // namespace

void SincResampler::Configure(double inputPerOutput) {
    double ratio = std::clamp(inputPerOutput, 1.0 / LargestRatio, LargestRatio);
    if (ratio == ratio_ && !table_.empty())
        return;
    ratio_ = ratio;
    // The cut-off, in cycles a source frame: the lower Nyquist frequency.
    double band = CutOff * std::min(1.0, 1.0 / ratio);
    reach_ = static_cast<size_t>(std::ceil(ZeroCrossings / band));
    table_.assign(reach_ * TableSteps + 2, 0.0f);
    double norm = BesselI0(KaiserBeta);
    for (size_t i = 0; i < table_.size(); ++i) {
        double d = static_cast<double>(i) / TableSteps;
        double x = d / static_cast<double>(reach_);
        if (x >= 1)
            break;
        double sinc = d == 0 ? 1 : std::sin(Pi * band * d) / (Pi * band * d);
        table_[i] =
            static_cast<float>(band * sinc * BesselI0(KaiserBeta * std::sqrt(1 - x * x)) / norm);
    }
}

float SincResampler::Kernel(double distance) const {
    double at = std::fabs(distance) * TableSteps;
    size_t i = static_cast<size_t>(at);
    if (i + 1 >= table_.size())
        return 0;
    float f = static_cast<float>(at - static_cast<double>(i));
    return table_[i] + (table_[i + 1] - table_[i]) * f;
}

void SincResampler::At(const float* window, double fraction, float& left, float& right) const {
    // The taps are scaled to sum to one, so a steady level comes out as it went in.
    float l = 0, r = 0, sum = 0;
    double centre = static_cast<double>(reach_ - 1) + fraction;
    for (size_t k = 0; k < 2 * reach_; ++k) {
        float h = Kernel(static_cast<double>(k) - centre);
        l += window[2 * k] * h;
        r += window[2 * k + 1] * h;
        sum += h;
    }
    left = sum != 0 ? l / sum : 0;
    right = sum != 0 ? r / sum : 0;
}
