#include "host/terminal/graphics_view.h"

#include "host/sim/sim.h"

#include <chafa.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

const auto FrameInterval = std::chrono::milliseconds(33);
// Cells are about twice as tall as wide where the terminal does not say.
const int DefaultCellWidth = 10;
const int DefaultCellHeight = 20;

struct ProtocolName {
    ImageProtocol protocol;
    const char* name;
};

const ProtocolName ProtocolNames[] = {
    {ImageProtocol::Symbols, "symbols"},
    {ImageProtocol::Sixels, "sixels"},
    {ImageProtocol::Kitty, "kitty"},
    {ImageProtocol::Iterm2, "iterm2"},
};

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

ChafaTermInfo* TermInfo() {
    return chafa_term_db_detect(chafa_term_db_get_default(), environ);
}

// The terminal's own sequences where it has 24-bit colour, else chafa's
// fallback set, which has it: the symbols need it either way.
ChafaTermInfo* ColourTermInfo() {
    ChafaTermInfo* info = TermInfo();
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
        return info;
    chafa_term_info_unref(info);
    return chafa_term_db_get_fallback_info(chafa_term_db_get_default());
}

std::vector<uint8_t> RgbPixels(const GraphicsPicture& picture) {
    std::vector<uint8_t> rgb(static_cast<size_t>(picture.width * picture.height) * 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = SimDacTo8Bit(picture.dac[3 * picture.pixels[i] + c] & 0x3F);
    return rgb;
}

struct Placement {
    int left, top, columns, rows; // 1-based cell position and size
};

// As large as fits at 4:3 with the cells' own shape, centred.
Placement Place(const ViewSize& size) {
    int cw = size.cellWidth > 0 ? size.cellWidth : DefaultCellWidth;
    int ch = size.cellHeight > 0 ? size.cellHeight : DefaultCellHeight;
    int columns = size.columns;
    int rows = std::max(1, columns * cw * 3 / (4 * ch));
    if (rows > size.rows) {
        rows = size.rows;
        columns = std::max(1, rows * ch * 4 / (3 * cw));
    }
    return Placement{(size.columns - columns) / 2 + 1, (size.rows - rows) / 2 + 1, columns, rows};
}

std::string MoveTo(int column, int row) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string ChafaImage(const GraphicsPicture& picture, const ViewSize& size, const Placement& place,
                       ImageProtocol protocol) {
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(
        symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, place.columns, place.rows);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(config, PixelMode(protocol));
    chafa_canvas_config_set_symbol_map(config, symbols);
    // A live picture 30 times a second: a cheaper symbol search is enough.
    chafa_canvas_config_set_work_factor(config, 0.1f);
    chafa_canvas_config_set_cell_geometry(
        config, size.cellWidth > 0 ? size.cellWidth : DefaultCellWidth,
        size.cellHeight > 0 ? size.cellHeight : DefaultCellHeight);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    std::vector<uint8_t> rgb = RgbPixels(picture);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), picture.width,
                                 picture.height, picture.width * 3);
    ChafaTermInfo* info = ColourTermInfo();
    GString* printed = chafa_canvas_print(canvas, info);
    std::string image(printed->str, printed->len);
    g_string_free(printed, TRUE);
    chafa_term_info_unref(info);
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(symbols);
    return image;
}

// Symbol rows come separated by line feeds: each is put at its own row so
// that nothing scrolls and the picture stays centred.
std::string PlaceRows(const std::string& image, const Placement& place) {
    std::string out = MoveTo(place.left, place.top);
    int row = place.top;
    for (char c : image) {
        if (c == '\n')
            out += "\x1b[0m" + MoveTo(place.left, ++row);
        else
            out += c;
    }
    return out + "\x1b[0m";
}

uint64_t Fnv1a(uint64_t hash, const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

} // namespace

ImageProtocol DetectImageProtocol() {
    if (const char* chosen = std::getenv("TAVLIN_GRAPHICS"))
        for (const ProtocolName& p : ProtocolNames)
            if (std::strcmp(chosen, p.name) == 0)
                return p.protocol;
    // Multiplexers pass images through only with help; symbols always work.
    if (std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr)
        return ImageProtocol::Symbols;
    ChafaTermInfo* info = TermInfo();
    ImageProtocol protocol = ImageProtocol::Symbols;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
        protocol = ImageProtocol::Kitty;
    else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE))
        protocol = ImageProtocol::Iterm2;
    else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
        protocol = ImageProtocol::Sixels;
    chafa_term_info_unref(info);
    return protocol;
}

const char* ImageProtocolName(ImageProtocol protocol) {
    for (const ProtocolName& p : ProtocolNames)
        if (p.protocol == protocol)
            return p.name;
    return "symbols";
}

ViewSize QueryTerminalSize() {
    ViewSize size;
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        size.columns = ws.ws_col;
        size.rows = ws.ws_row;
        if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
            size.cellWidth = ws.ws_xpixel / ws.ws_col;
            size.cellHeight = ws.ws_ypixel / ws.ws_row;
        }
    }
    return size;
}

std::string RenderGraphicsView(const GraphicsPicture& picture, const ViewSize& size,
                               ImageProtocol protocol) {
    std::string out = "\x1b[0m\x1b[2J\x1b[?25l"; // no cursor over the picture
    if (size.columns < MinViewColumns || size.rows < MinViewRows) {
        std::string message = "Too small: the graphic screen needs " +
                              std::to_string(MinViewColumns) + "x" + std::to_string(MinViewRows) +
                              " cells";
        return out + MoveTo(1, 1) + message.substr(0, static_cast<size_t>(size.columns));
    }
    if (picture.width == 0)
        return out;
    Placement place = Place(size);
    std::string image = ChafaImage(picture, size, place, protocol);
    if (protocol == ImageProtocol::Symbols)
        return out + PlaceRows(image, place);
    return out + MoveTo(place.left, place.top) + image;
}

bool GraphicsViewPacer::Due(const GraphicsPicture& picture, const ViewSize& size,
                            std::chrono::steady_clock::time_point now) {
    uint64_t hash = Fnv1a(1469598103934665603ull, picture.pixels.data(), picture.pixels.size());
    hash = Fnv1a(hash, picture.dac, sizeof picture.dac);
    bool resized = size.columns != lastColumns || size.rows != lastRows;
    if (drawn && !resized && hash == lastHash)
        return false;
    if (drawn && !resized && now - lastFrame < FrameInterval)
        return false;
    drawn = true;
    lastHash = hash;
    lastColumns = size.columns;
    lastRows = size.rows;
    lastFrame = now;
    return true;
}

namespace {

class GraphicsRenderer : public ScreenRenderer {
  public:
    std::string Update(const TerminalGeometry& terminal, ColourMode, bool full) override {
        ViewSize size = QueryTerminalSize();
        size.columns = terminal.columns;
        size.rows = terminal.lines;
        GraphicsPicture picture = CurrentGraphicsPicture();
        if (getenv("NODRAW")) return "";
        if (full)
            pacer.Reset();
        if (!pacer.Due(picture, size, std::chrono::steady_clock::now()))
            return "";
        return RenderGraphicsView(picture, size, protocol);
    }

  private:
    ImageProtocol protocol = DetectImageProtocol();
    GraphicsViewPacer pacer;
};

} // namespace

std::unique_ptr<ScreenRenderer> MakeGraphicsRenderer() {
    return std::make_unique<GraphicsRenderer>();
}
