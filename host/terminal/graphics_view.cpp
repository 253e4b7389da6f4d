#include "host/terminal/graphics_view.h"

#include "host/sim/sim.h"
#include "host/terminal/cp437.h"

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

// The image protocols' picture through libchafa, a whole image each frame;
// the canvas, its settings and the terminal's sequences are kept for as
// long as the placement and the cells' size stay.
class ChafaImageView {
  public:
    ChafaImageView() = default;
    ChafaImageView(const ChafaImageView&) = delete;
    ChafaImageView& operator=(const ChafaImageView&) = delete;
    ~ChafaImageView() { Release(); }

    std::string Draw(const GraphicsPicture& picture, const ViewSize& size, const Placement& place,
                     ImageProtocol protocol) {
        int cellWidth = size.cellWidth > 0 ? size.cellWidth : DefaultCellWidth;
        int cellHeight = size.cellHeight > 0 ? size.cellHeight : DefaultCellHeight;
        Settings wanted{place.columns, place.rows, cellWidth, cellHeight, protocol};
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
        std::string image(printed->str, printed->len);
        g_string_free(printed, TRUE);
        return image;
    }

  private:
    struct Settings {
        int columns, rows, cellWidth, cellHeight;
        ImageProtocol protocol;
        bool operator==(const Settings&) const = default;
    };

    static ChafaCanvas* NewCanvas(const Settings& s) {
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

    void Release() {
        if (canvas != nullptr)
            chafa_canvas_unref(canvas);
        if (info != nullptr)
            chafa_term_info_unref(info);
        canvas = nullptr;
        info = nullptr;
    }

    ChafaCanvas* canvas = nullptr;
    ChafaTermInfo* info = nullptr;
    Settings settings{0, 0, 0, 0, ImageProtocol::Symbols};
};

// Colours are written only where they change; a blank needs no foreground.
struct Pen {
    bool known = false;
    Rgb foreground{0, 0, 0}, background{0, 0, 0};

    void Set(std::string& out, const SymbolCell& cell, ColourMode mode) {
        bool blank = cell.glyph == U' ';
        if (!known || (!blank && !(cell.foreground == foreground))) {
            AppendSgrColour(out, false, cell.foreground, mode);
            foreground = cell.foreground;
        }
        if (!known || !(cell.background == background))
            AppendSgrColour(out, true, cell.background, mode);
        known = true;
        background = cell.background;
    }
};

// The message a terminal too small for the picture gets, as long as fits
// its width whole.
std::string TooSmallText(int columns) {
    const std::string needs = std::to_string(MinViewColumns) + "x" + std::to_string(MinViewRows);
    const std::string texts[] = {"Too small: the graphic screen needs " + needs + " cells",
                                 "Too small: needs " + needs, "Too small", needs};
    for (const std::string& text : texts)
        if (static_cast<int>(text.size()) <= columns)
            return text;
    return "";
}

// Around the picture the terminal is cleared line by line as the picture's
// rows are drawn (the line of the row, above the first, below the last):
// never a blank screen in between. Leaves the cursor at the row's start.
void ClearAroundRow(std::string& out, const Placement& place, int row, Pen& pen) {
    out += MoveTo(place.left, place.top + row) + (pen.known ? "\x1b[0m" : "");
    pen.known = false;
    if (row == 0)
        out += "\x1b[1J";
    if (row == place.rows - 1)
        out += "\x1b[0J";
    out += "\x1b[2K";
}

} // namespace

std::string SymbolView::Draw(const GraphicsPicture& picture, const ViewSize& size,
                             ColourMode mode) {
    Placement place = Place(size);
    std::vector<SymbolCell> now = SymbolPicture(picture, place.columns, place.rows);
    bool full = !shown || size.columns != columns || size.rows != rows;
    std::string out = full ? "\x1b[0m\x1b[?25l" : "";
    Pen pen;
    for (int row = 0; row < place.rows; ++row) {
        int line = place.top + row;
        bool atCursor = false; // the cursor stands right after the last cell written
        if (full) {
            ClearAroundRow(out, place, row, pen);
            atCursor = true;
        }
        for (int column = 0; column < place.columns; ++column) {
            size_t at = static_cast<size_t>(row) * place.columns + column;
            if (!full && cells[at] == now[at]) {
                atCursor = false;
                continue;
            }
            if (!atCursor)
                out += MoveTo(place.left + column, line);
            pen.Set(out, now[at], mode);
            AppendUtf8(out, now[at].glyph);
            atCursor = true;
        }
    }
    if (pen.known)
        out += "\x1b[0m";
    cells = std::move(now);
    columns = size.columns;
    rows = size.rows;
    shown = true;
    return out;
}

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

bool GraphicsViewFits(const ViewSize& size) {
    return size.columns >= MinViewColumns && size.rows >= MinViewRows;
}

namespace {

std::string GraphicsTooSmall(const ViewSize& size) {
    return "\x1b[0m\x1b[2J\x1b[?25l" + MoveTo(1, 1) + TooSmallText(size.columns);
}

// An image is drawn over the one before; only a new placement clears the
// screen (an old image's rests would stay beside the new one).
std::string RenderImage(ChafaImageView& view, const GraphicsPicture& picture, const ViewSize& size,
                        ImageProtocol protocol, bool clear) {
    std::string out = clear ? "\x1b[0m\x1b[2J\x1b[?25l" : "";
    if (picture.width == 0)
        return out;
    Placement place = Place(size);
    return out + MoveTo(place.left, place.top) + view.Draw(picture, size, place, protocol);
}

} // namespace

std::string RenderGraphicsView(const GraphicsPicture& picture, const ViewSize& size,
                               ImageProtocol protocol) {
    if (!GraphicsViewFits(size))
        return GraphicsTooSmall(size);
    if (protocol != ImageProtocol::Symbols) {
        ChafaImageView image;
        return RenderImage(image, picture, size, protocol, true);
    }
    SymbolView view;
    return view.Draw(picture, size, ColourMode::TrueColour);
}

bool GraphicsViewPacer::Ready(const ViewSize& size,
                              std::chrono::steady_clock::time_point now) const {
    bool resized = size.columns != lastColumns || size.rows != lastRows;
    return !drawn || resized || (now - lastFrame >= FrameInterval && now >= notBefore);
}

bool GraphicsViewPacer::Due(const GraphicsPicture& picture, const ViewSize& size,
                            std::chrono::steady_clock::time_point now) {
    bool resized = size.columns != lastColumns || size.rows != lastRows;
    if (!Ready(size, now))
        return false;
    if (drawn && !resized && picture.pixels == lastPixels &&
        std::memcmp(picture.dac, lastDac, sizeof lastDac) == 0)
        return false;
    drawn = true;
    lastPixels = picture.pixels;
    std::memcpy(lastDac, picture.dac, sizeof lastDac);
    lastColumns = size.columns;
    lastRows = size.rows;
    lastFrame = now;
    notBefore = now;
    return true;
}

void GraphicsViewPacer::Sent(size_t bytes, const ViewSize& size) {
    double cells = std::max(1, size.columns * size.rows);
    notBefore =
        lastFrame +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(static_cast<double>(bytes) / (BytesPerCell * cells)));
}

namespace {

class GraphicsRenderer : public ScreenRenderer {
  public:
    std::string Update(const TerminalGeometry& terminal, ColourMode mode, bool full) override {
        auto now = std::chrono::steady_clock::now();
        ViewSize size{terminal.columns, terminal.lines};
        if (full) {
            pacer.Reset();
            view.Reset();
        }
        if (!pacer.Ready(size, now))
            return "";
        GraphicsPicture picture = CurrentGraphicsPicture();
        if (!pacer.Due(picture, size, now))
            return "";
        std::string out = Draw(picture, size, mode, full);
        pacer.Sent(out.size(), size);
        return out;
    }
    bool Shows(const TerminalGeometry& terminal) const override {
        return GraphicsViewFits(ViewSize{terminal.columns, terminal.lines});
    }

  private:
    std::string Draw(const GraphicsPicture& picture, ViewSize size, ColourMode mode, bool full) {
        bool resized = size.columns != drawnSize.columns || size.rows != drawnSize.rows;
        drawnSize = size;
        if (!GraphicsViewFits(size)) {
            view.Reset();
            return resized || full ? GraphicsTooSmall(size) : "";
        }
        if (protocol == ImageProtocol::Symbols)
            return view.Draw(picture, size,
                             mode == ColourMode::None ? ColourMode::TrueColour : mode);
        ViewSize pixels = QueryTerminalSize();
        size.cellWidth = pixels.cellWidth;
        size.cellHeight = pixels.cellHeight;
        return RenderImage(image, picture, size, protocol, resized || full);
    }

    ImageProtocol protocol = DetectImageProtocol();
    GraphicsViewPacer pacer;
    SymbolView view;
    ChafaImageView image;
    ViewSize drawnSize{0, 0};
};

} // namespace

std::unique_ptr<ScreenRenderer> MakeGraphicsRenderer() {
    return std::make_unique<GraphicsRenderer>();
}
