#include "host/terminal/graphics_view.h"

#include "host/sim/display.h"
#include "host/terminal/cell_writer.h"
#include "host/terminal/cp437.h"

#include <chafa.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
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
// rows are drawn (the line of the row, above the first, below the last), in
// the terminal's own colours: never a blank screen in between. Leaves the
// cursor at the row's start.
void ClearAroundRow(std::string& out, CellWriter& writer, const Placement& place, int row,
                    int lines) {
    writer.MoveTo(out, place.left - 1, place.top - 1 + row, lines);
    writer.DefaultColours(out);
    if (row == 0)
        out += "\x1b[1J";
    if (row == place.rows - 1)
        out += "\x1b[0J";
    out += "\x1b[2K";
}

struct CellForm {
    SymbolCell cell;
    bool needForeground, needBackground;
};

// The two ways of writing a cell: as made, or swapped.
void FormsOf(const SymbolCell& cell, CellForm forms[2]) {
    forms[0] = CellForm{cell, cell.glyph != U' ', true};
    SymbolCell swapped = SwappedSymbol(cell);
    forms[1] = CellForm{swapped, swapped.glyph != U' ', swapped.glyph != FullBlock};
}

size_t GlyphBytes(char32_t glyph) {
    return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : 3;
}

// The cheaper way of writing a cell with the colours set now (the cell as
// made when both cost the same).
const CellForm& Cheaper(const CellWriter& writer, const CellForm forms[2], size_t& bytes) {
    size_t cost[2];
    for (int i = 0; i < 2; ++i)
        cost[i] = writer.ColourCost(forms[i].cell.foreground, forms[i].cell.background,
                                    forms[i].needForeground, forms[i].needBackground) +
                  GlyphBytes(forms[i].cell.glyph);
    int best = cost[1] < cost[0] ? 1 : 0;
    bytes = cost[best];
    return forms[best];
}

void WriteCell(std::string& out, CellWriter& writer, const SymbolCell& cell, int columns) {
    CellForm forms[2];
    FormsOf(cell, forms);
    size_t bytes;
    const CellForm& form = Cheaper(writer, forms, bytes);
    writer.SetColours(out, form.cell.foreground, form.cell.background, form.needForeground,
                      form.needBackground);
    writer.Put(out, form.cell.glyph, columns);
}

// Cells that did not change, between the cursor and the next one that
// did, are written again when that is shorter than moving over them: a
// blank or a block in the colours set now costs less than a cursor move.
bool RewriteGap(std::string& out, CellWriter& writer, const SymbolCell* gap, int count,
                int columns) {
    const size_t moveBytes = count == 1 ? 3 : count < 10 ? 4 : 5;
    size_t bytes = 0;
    for (int i = 0; i < count && bytes < moveBytes; ++i) {
        CellForm forms[2];
        FormsOf(gap[i], forms);
        size_t cellBytes;
        const CellForm& form = Cheaper(writer, forms, cellBytes);
        if (cellBytes != GlyphBytes(form.cell.glyph))
            return false; // it needs a colour change
        bytes += cellBytes;
    }
    if (bytes >= moveBytes)
        return false;
    for (int i = 0; i < count; ++i)
        WriteCell(out, writer, gap[i], columns);
    return true;
}

uint32_t ColourKey(const Rgb& c) {
    return static_cast<uint32_t>(c.red << 16 | c.green << 8 | c.blue);
}

// Either way round: a cell and its swapped form share a key.
uint64_t PairKey(const Rgb& a, const Rgb& b) {
    uint64_t x = ColourKey(a), y = ColourKey(b);
    return x < y ? x << 24 | y : y << 24 | x;
}

// The changed cells of a frame in an order that sets colours seldom: once
// colours are set, every waiting cell that shows in them (a cell of the
// same two colours either way round, a blank or a full block of one of
// them) is written before the next change, in screen order. A cursor move
// costs a few bytes, a colour change up to 38.
class ChangeWriter {
  public:
    ChangeWriter(std::string& text, CellWriter& cellWriter, const std::vector<SymbolCell>& picture,
                 const Placement& where, const ViewSize& terminal)
        : out(text), writer(cellWriter), cells(picture), place(where), size(terminal) {}

    void Add(size_t at) {
        const SymbolCell& cell = cells[at];
        int index = static_cast<int>(changes.size());
        changes.push_back(at);
        if (cell.foreground == cell.background)
            singles[ColourKey(cell.background)].push_back(index);
        else
            pairs[PairKey(cell.foreground, cell.background)].push_back(index);
    }

    void WriteAll() {
        written.assign(changes.size(), false);
        for (size_t next = 0;; ++next) {
            DrainShown();
            while (next < changes.size() && written[next])
                ++next;
            if (next == changes.size())
                return;
            Write(static_cast<int>(next));
        }
    }

  private:
    void DrainShown() {
        Rgb fg, bg;
        bool haveForeground = writer.Foreground(fg), haveBackground = writer.Background(bg);
        if (haveForeground && haveBackground)
            Drain(pairs, PairKey(fg, bg));
        if (haveBackground)
            Drain(singles, ColourKey(bg));
        if (haveForeground)
            Drain(singles, ColourKey(fg));
    }

    template <typename Map, typename Key> void Drain(Map& map, Key key) {
        auto found = map.find(key);
        if (found == map.end())
            return;
        for (int index : found->second)
            if (!written[index])
                Write(index);
        map.erase(found);
    }

    void Write(int index) {
        const int MaxGap = 4;
        size_t at = changes[index];
        int row = static_cast<int>(at) / place.columns;
        int column = static_cast<int>(at) % place.columns;
        int line = place.top - 1 + row, x = place.left - 1 + column;
        int cursor = writer.ColumnIn(line);
        int gap = x - cursor;
        bool gapWritten = cursor >= 0 && gap > 0 && gap <= MaxGap &&
                          RewriteGap(out, writer, &cells[at - gap], gap, size.columns);
        if (!gapWritten)
            writer.MoveTo(out, x, line, size.rows);
        WriteCell(out, writer, cells[at], size.columns);
        written[index] = true;
    }

    std::string& out;
    CellWriter& writer;
    const std::vector<SymbolCell>& cells;
    const Placement& place;
    const ViewSize& size;
    std::vector<size_t> changes; // in screen order
    std::vector<bool> written;
    std::unordered_map<uint64_t, std::vector<int>> pairs;
    std::unordered_map<uint32_t, std::vector<int>> singles;
};

} // namespace

std::string SymbolView::Draw(const GraphicsPicture& picture, const ViewSize& size,
                             ColourMode mode) {
    Placement place = Place(size);
    bool full = !shown || size.columns != columns || size.rows != rows;
    // Only the cells whose dots or colours changed are worked out again.
    std::vector<SymbolCell> now = cells;
    UpdateSymbolPicture(picture, full ? nullptr : &last, place.columns, place.rows, now);
    last = picture;
    std::string out;
    if (full) {
        writer.Forget();
        writer.DefaultColours(out);
        out += "\x1b[?25l";
    }
    writer.SetMode(mode);
    if (full) {
        // Row by row, each right after its line is cleared.
        for (int row = 0; row < place.rows; ++row) {
            ClearAroundRow(out, writer, place, row, size.rows);
            for (int column = 0; column < place.columns; ++column)
                WriteCell(out, writer, now[static_cast<size_t>(row) * place.columns + column],
                          size.columns);
        }
    } else {
        ChangeWriter changes(out, writer, now, place, size);
        for (size_t at = 0; at < now.size(); ++at)
            if (!(cells[at] == now[at]))
                changes.Add(at);
        changes.WriteAll();
    }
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
