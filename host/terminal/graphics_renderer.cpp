/*
 * Makes the escape text for the frames of a graphic mode. Update asks the pacer twice, before the
 * picture is read and again with its content, then draws it as symbols or as an image and reports
 * the size of the text. The protocol is chosen once, when the renderer is made.
 */
#include "host/terminal/graphics_renderer.h"

#include "host/terminal/chafa_image.h"
#include "host/terminal/graphics_pacer.h"
#include "host/terminal/image_protocol.h"
#include "host/terminal/picture_placement.h"
#include "host/terminal/symbol_view.h"

namespace {

class GraphicsRenderer : public ScreenRenderer {
  public:
    explicit GraphicsRenderer(GraphicsClock clock) : now(clock) {}

    std::string Update(const TerminalGeometry& terminal, ColourMode mode, bool full) override {
        auto time = now();
        // With the pacer reset, Ready and Due both answer true, so a full redraw goes out even
        // when nothing changed or the last frame's bytes still hold the next one back.
        if (full) {
            pacer.Reset();
            view.Reset();
        }
        if (!pacer.Ready(terminal, time))
            return "";
        GraphicsPicture picture = CurrentGraphicsPicture();
        if (!pacer.Due(picture, terminal, time))
            return "";
        std::string out = Draw(picture, terminal, mode, full);
        pacer.Sent(out.size(), terminal);
        return out;
    }
    bool Shows(const TerminalGeometry& terminal) const override {
        return GraphicsViewFits(terminal);
    }

  private:
    std::string Draw(const GraphicsPicture& picture, const TerminalGeometry& terminal,
                     ColourMode mode, bool full) {
        // Due has already stored the new size in the pacer, so the renderer keeps its own to
        // notice a resize here.
        bool resized = terminal.columns != drawnSize.columns || terminal.lines != drawnSize.lines;
        drawnSize = terminal;
        if (!GraphicsViewFits(terminal)) {
            view.Reset();
            // The message goes out once for a size, not again with each change of the picture.
            return resized || full ? GraphicsTooSmall(terminal.columns) : "";
        }
        // The symbols are placed for the usual cell shape whatever the
        // terminal says of its pixels; the images, which are pixels, for
        // the cells the terminal has.
        if (protocol == ImageProtocol::Symbols)
            return view.Draw(picture, TerminalGeometry{terminal.columns, terminal.lines},
                             mode == ColourMode::None ? ColourMode::TrueColour : mode);
        return image.Draw(picture, terminal, protocol, resized || full);
    }

    GraphicsClock now;
    ImageProtocol protocol = DetectImageProtocol();
    GraphicsPacer pacer;
    SymbolView view;
    ChafaImageView image;
    TerminalGeometry drawnSize{0, 0};
};

} // namespace

std::unique_ptr<ScreenRenderer> MakeGraphicsRenderer(GraphicsClock now) {
    return std::make_unique<GraphicsRenderer>(now);
}
