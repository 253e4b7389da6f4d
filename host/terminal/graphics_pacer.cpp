#include "host/terminal/graphics_pacer.h"

#include <algorithm>
#include <cstring>

namespace {

// About 30 frames a second, met by a caller that looks every 16 ms or so.
const auto FrameInterval = std::chrono::milliseconds(30);
// A frame drawn up to this late (the caller looks only now and then) does
// not push the ones after it back: the throughput is the budget's, not
// less.
const auto Lateness = std::chrono::milliseconds(20);

} // namespace

bool GraphicsPacer::Resized(const TerminalGeometry& terminal) const {
    return terminal.columns != lastColumns || terminal.lines != lastLines;
}

bool GraphicsPacer::Ready(const TerminalGeometry& terminal,
                          std::chrono::steady_clock::time_point now) const {
    return !drawn || Resized(terminal) || (now - lastFrame >= FrameInterval && now >= notBefore);
}

bool GraphicsPacer::Due(const GraphicsPicture& picture, const TerminalGeometry& terminal,
                        std::chrono::steady_clock::time_point now) {
    if (!Ready(terminal, now))
        return false;
    if (drawn && !Resized(terminal) && picture.pixels == lastPixels &&
        std::memcmp(picture.dac, lastDac, sizeof lastDac) == 0)
        return false;
    drawn = true;
    lastPixels = picture.pixels;
    std::memcpy(lastDac, picture.dac, sizeof lastDac);
    lastColumns = terminal.columns;
    lastLines = terminal.lines;
    lastFrame = now;
    return true;
}

void GraphicsPacer::Sent(size_t bytes, const TerminalGeometry& terminal) {
    double cells = std::max(1, terminal.columns * terminal.lines);
    double small = std::min(static_cast<double>(bytes), SmallFramePerCell * cells);
    double seconds = small / std::min(BytesPerCell * cells, MostBytesPerSecond) +
                     (static_cast<double>(bytes) - small) /
                         std::min(LargeFrameBytesPerCell * cells, MostBytesPerSecond);
    auto from = lastFrame - notBefore <= Lateness ? notBefore : lastFrame;
    notBefore = from + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(seconds));
}
