/*
 * Picks a renderer by video mode. The text renderer captures a frame of the machine's screen and
 * compares it with the last one drawn; graphics modes go to MakeGraphicsRenderer, and the rest get
 * a one-line notice. The text and notice renderers remember the terminal size they drew for, so a
 * resize makes them draw everything again.
 */
#include "host/terminal/screen_renderer.h"

#include "host/sim/video.h"
#include "host/terminal/graphics_picture.h"
#include "host/terminal/graphics_renderer.h"

#include <chrono>
#include <cstdio>

namespace {

class TextRenderer : public ScreenRenderer {
  public:
    std::string Update(const TerminalGeometry& terminal, ColourMode mode, bool full) override {
        // Blinking characters come and go at the monitor's phase.
        auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        // The phase comes from the clock, not from this object's age, so a new renderer carries on
        // the same blinking.
        TextFrame now = CaptureTextFrame(BlinkPhaseAt(static_cast<uint64_t>(sinceStart.count())));
        bool redraw = full || !shown || !(terminal == geometry);
        // A null previous frame stands for a full redraw; last may be replaced only after this
        // call has read it.
        std::string out = DrawTextFrame(redraw ? nullptr : &last, now, terminal, mode);
        last = std::move(now);
        geometry = terminal;
        shown = true;
        return out;
    }
    bool Shows(const TerminalGeometry& terminal) const override {
        return TextFrameFits(SimTextRows(), terminal);
    }

  private:
    TextFrame last;
    TerminalGeometry geometry{0, 0};
    bool shown = false;
};

// Modes the terminal cannot show: a line says which mode the machine is in.
class ModeNoticeRenderer : public ScreenRenderer {
  public:
    explicit ModeNoticeRenderer(uint8_t videoMode) : mode(videoMode) {}
    std::string Update(const TerminalGeometry& terminal, ColourMode, bool full) override {
        if (!full && terminal == geometry)
            return "";
        geometry = terminal;
        char text[96];
        std::snprintf(text, sizeof text, "\x1b[0m\x1b[H\x1b[2J\x1b[?25lgraphics mode %02Xh", mode);
        return text;
    }
    bool Shows(const TerminalGeometry&) const override { return true; }

  private:
    uint8_t mode;
    TerminalGeometry geometry{0, 0};
};

bool IsTextMode(uint8_t mode) {
    return mode <= 3 || mode == 7;
}

} // namespace

std::unique_ptr<ScreenRenderer> RendererForVideoMode(uint8_t mode) {
    if (IsTextMode(mode))
        return std::make_unique<TextRenderer>();
    if (IsGraphicsMode(mode))
        return MakeGraphicsRenderer();
    return std::make_unique<ModeNoticeRenderer>(mode);
}

bool SameRenderer(uint8_t a, uint8_t b) {
    // Modes 3 and 7 share the text renderer, but two different graphics modes count as different
    // and get a new one.
    return a == b || (IsTextMode(a) && IsTextMode(b));
}
