/*
 * Decides when a frame may go out. Ready tests the time and the terminal's size, Due also compares
 * the picture with the last one drawn and records it, and Sent then pushes the next frame back by
 * the bytes written. Sent counts from the time Due stored, so it must follow a Due that answered
 * true.
 */
#include "host/terminal/graphics_pacer.h"

#include <algorithm>
#include <cstring>

namespace {

const auto FrameInterval = std::chrono::milliseconds(33);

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
    notBefore = now;
    return true;
}

void GraphicsPacer::Sent(size_t bytes, const TerminalGeometry& terminal) {
    // 80x50 cells allow 32000 bytes a second, so a frame of 3200 holds the next back 0.1 s from
    // lastFrame. The max keeps an empty size from dividing by zero.
    double cells = std::max(1, terminal.columns * terminal.lines);
    notBefore =
        lastFrame +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(static_cast<double>(bytes) / (BytesPerCell * cells)));
}
