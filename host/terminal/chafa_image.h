// The image protocols' picture through libchafa, a whole image each frame.
// The canvas, its settings and the terminal's sequences are kept for as
// long as the placement and the cells' size stay.
#pragma once

#include "host/terminal/graphics_picture.h"
#include "host/terminal/image_protocol.h"
#include "host/terminal/picture_placement.h"

#include <chafa.h>

#include <string>

class ChafaImageView {
  public:
    ChafaImageView() = default;
    ChafaImageView(const ChafaImageView&) = delete;
    ChafaImageView& operator=(const ChafaImageView&) = delete;
    ~ChafaImageView() { Release(); }

    // An image is drawn over the one before; clear (for a new placement)
    // clears the screen first, or an old image's rests would stay beside
    // the new one.
    std::string Draw(const GraphicsPicture& picture, const TerminalGeometry& terminal,
                     ImageProtocol protocol, bool clear);

  private:
    struct Settings {
        int columns, rows, cellWidth, cellHeight;
        ImageProtocol protocol;
        bool operator==(const Settings&) const = default;
    };

    static ChafaCanvas* NewCanvas(const Settings& s);
    std::string Image(const GraphicsPicture& picture, const Placement& place,
                      ImageProtocol protocol);
    void Release();

    ChafaCanvas* canvas = nullptr;
    ChafaTermInfo* info = nullptr;
    Settings settings{0, 0, 0, 0, ImageProtocol::Symbols};
};
