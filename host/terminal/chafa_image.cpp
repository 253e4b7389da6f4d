/*
 * Turns a palette picture into the escape text of one image. Draw finds the placement and puts the
 * cursor there, then Image expands the pixels through the DAC to RGB and has a libchafa canvas
 * print them. Canvas and terminal info are made and released as a pair, and kept from call to call
 * until the cell counts, the cell size or the protocol differ.
 */
#include "host/terminal/chafa_image.h"

#include "host/sim/display.h"

#include <vector>

namespace {

ChafaPixelMode PixelMode(ImageProtocol protocol) {
    switch (protocol) {
    case ImageProtocol::Sixels:
        return CHAFA_PIXEL_MODE_SIXELS;
    case ImageProtocol::Kitty:
        return CHAFA_PIXEL_MODE_KITTY;
    case ImageProtocol::Iterm2:
        return CHAFA_PIXEL_MODE_ITERM2;
    default:
        return CHAFA_PIXEL_MODE_SYMBOLS;
    }
}

// The terminal's own sequences where it has 24-bit colour, else chafa's
// fallback set, which has it: the symbols need it either way.
ChafaTermInfo* ColourTermInfo() {
    ChafaTermInfo* info = DetectedTermInfo();
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
        return info;
    // Either way the caller gets a reference it must unref, so the one not wanted is given up
    // here.
    chafa_term_info_unref(info);
    return chafa_term_db_get_fallback_info(chafa_term_db_get_default());
}

std::vector<uint8_t> RgbPixels(const GraphicsPicture& picture) {
    std::vector<uint8_t> rgb(static_cast<size_t>(picture.width * picture.height) * 3);
    // Index 5 takes its components from dac[15] to dac[17]. The buffer is sized by width and
    // height but filled by the pixel count, so the two must agree.
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = SimDacTo8Bit(picture.dac[3 * picture.pixels[i] + c] & 0x3F);
    return rgb;
}

} // namespace

std::string ChafaImageView::Draw(const GraphicsPicture& picture, const TerminalGeometry& terminal,
                                 ImageProtocol protocol, bool clear) {
    // The colours are reset before the erase, as many terminals fill erased cells with the current
    // background. A picture of size 0 still returns this text.
    std::string out = clear ? "\x1b[0m\x1b[2J\x1b[?25l" : "";
    if (picture.width == 0)
        return out;
    Placement place = PlacePicture(terminal);
    return out + CursorTo(place.left, place.top) + Image(picture, place, protocol);
}

std::string ChafaImageView::Image(const GraphicsPicture& picture, const Placement& place,
                                  ImageProtocol protocol) {
    Settings wanted{place.columns, place.rows, place.cellWidth, place.cellHeight, protocol};
    if (canvas == nullptr || !(wanted == settings)) {
        Release();
        settings = wanted;
        canvas = NewCanvas(settings);
        info = ColourTermInfo();
    }
    std::vector<uint8_t> rgb = RgbPixels(picture);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), picture.width,
                                 picture.height, picture.width * 3);
    GString* printed = chafa_canvas_print(canvas, info);
    // Copied before g_string_free, which with TRUE frees the characters too.
    std::string image(printed->str, printed->len);
    g_string_free(printed, TRUE);
    return image;
}

ChafaCanvas* ChafaImageView::NewCanvas(const Settings& s) {
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(
        symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, s.columns, s.rows);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(config, PixelMode(s.protocol));
    chafa_canvas_config_set_symbol_map(config, symbols);
    // A live picture 30 times a second: a cheaper symbol search is enough.
    chafa_canvas_config_set_work_factor(config, 0.1f);
    chafa_canvas_config_set_cell_geometry(config, s.cellWidth, s.cellHeight);
    ChafaCanvas* made = chafa_canvas_new(config); // keeps its own copy of both
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(symbols);
    return made;
}

// Both pointers go back to null, so that Image can release before every rebuild, the first
// included, and the destructor once more at the end.
void ChafaImageView::Release() {
    if (canvas != nullptr)
        chafa_canvas_unref(canvas);
    if (info != nullptr)
        chafa_term_info_unref(info);
    canvas = nullptr;
    info = nullptr;
}
