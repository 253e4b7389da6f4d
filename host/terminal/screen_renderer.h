// How the terminal shows the machine's screen depends on the video mode:
// text modes cell by cell; other modes through a renderer of their own.
// The front end asks for the renderer each frame and starts a new one,
// with a full redraw, when the mode changes.
#pragma once

#include "host/terminal/sgr_colour.h"
#include "host/terminal/text_frame.h"

#include <cstdint>
#include <memory>
#include <string>

class ScreenRenderer {
  public:
    virtual ~ScreenRenderer() = default;
    // Escape text that brings the terminal up to the machine's screen now:
    // everything when full, else what changed since the last update.
    virtual std::string Update(const TerminalGeometry& terminal, ColourMode mode, bool full) = 0;
    // Whether a terminal of this size shows the screen (else it shows a
    // message that it is too small).
    virtual bool Shows(const TerminalGeometry& terminal) const = 0;
};

// The renderer for a video mode (as SimVideoMode answers it).
std::unique_ptr<ScreenRenderer> RendererForVideoMode(uint8_t mode);
// Whether two modes share one renderer (no new renderer, no full redraw).
bool SameRenderer(uint8_t a, uint8_t b);
