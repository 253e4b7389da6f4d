/*
 * Turns the text of a CUE sheet into a disc layout: track starts in disc sectors, plus a list of
 * extents that tie disc sectors to the BIN files. SheetReader goes through the text line by line
 * and builds SheetFile entries with their tracks, checking order as it goes. LayOut then asks for
 * the size of each file and adds up the positions. An error at either stage is thrown as Failure
 * and caught in ParseCueImage, which answers false with the message. The entry points that take a
 * path supply the text and a sizer that measures files relative to the sheet's folder.
 */
#include "host/files/cue_sheet_reader.h"

#include "host/files/cd_image.h"
#include "host/files/file_kind.h"
#include "host/files/file_reading.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const uint32_t FramesPerSecond = 75;
const char* const TooLarge = "too large for a CUE sheet";

struct TrackType {
    const char* name;
    uint32_t sectorBytes;
    bool data;
};

// The sector size is what turns a BIN's length into sectors: 2352000 bytes are 1000 sectors of
// AUDIO, and 2048000 bytes are 1000 of MODE1/2048.
const TrackType TrackTypes[] = {
    {"AUDIO", 2352, false},     {"MODE1/2048", 2048, true}, {"MODE1/2352", 2352, true},
    {"MODE2/2336", 2336, true}, {"MODE2/2352", 2352, true},
};

// Keywords that carry nothing the drive needs.
const char* const IgnoredKeywords[] = {"REM",  "TITLE", "PERFORMER",  "SONGWRITER", "CATALOG",
                                       "ISRC", "FLAGS", "CDTEXTFILE", "POSTGAP"};

// Times stay as the sheet gives them, counted within their FILE; LayOut adds the disc position. A
// track without INDEX 00 begins at INDEX 01, so FirstFrame means something once one of the two has
// been read.
struct SheetTrack {
    uint32_t sectorBytes = 0;
    bool data = false;
    bool hasIndex0 = false, hasIndex1 = false;
    uint32_t index0 = 0, index1 = 0; // frames from the start of its FILE
    uint32_t pregap = 0;             // silence before it that is not in the FILE
    size_t line = 0;
    uint32_t FirstFrame() const { return hasIndex0 ? index0 : index1; }
};

struct SheetFile {
    std::string name;
    size_t line = 0;
    std::vector<SheetTrack> tracks;
};

// Caught in ParseCueImage and nowhere else here, so code that can throw it has to run inside that
// try.
struct Failure {
    std::string message;
};

// Changes ASCII letters alone, whatever the locale, so keywords and types match in either case and
// other bytes stay as they are.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Words of a line; a quoted word may hold blanks.
std::vector<std::string> Words(const std::string& line, size_t number) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        // An empty pair of quotes gives an empty word, which File turns down as a name. The
        // closing quote ends the word even with no blank after it, so "a"b is two words.
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                throw Failure{"line " + std::to_string(number) + ": unclosed quote"};
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word.push_back(line[i++]);
        }
        words.push_back(word);
    }
    return words;
}

// Callers test with this before std::stoul: the digits rule out its exception for text that is no
// number, and the length cap rules out overflow.
bool AllDigits(const std::string& text, size_t most) {
    if (text.empty() || text.size() > most)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A number of 100 or more, however many digits: track numbers on a disc are
// two BCD digits.
bool MoreThanTwoDigits(const std::string& text) {
    // Leading zeros do not count: 100 and 0100 answer true, while 007 answers false and gets the
    // general message in Track.
    size_t first = text.find_first_not_of('0');
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
           first != std::string::npos && text.size() - first > 2;
}

// mm:ss:ff as frames.
bool ParseTime(const std::string& text, uint32_t& frames) {
    // With no colon at all, first + 1 wraps round to 0 and the second search fails as well; both
    // results are tested before substr uses them.
    size_t first = text.find(':'), second = text.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return false;
    std::string m = text.substr(0, first), s = text.substr(first + 1, second - first - 1),
                f = text.substr(second + 1);
    if (!AllDigits(m, 3) || !AllDigits(s, 2) || !AllDigits(f, 2))
        return false;
    uint32_t minutes = static_cast<uint32_t>(std::stoul(m));
    uint32_t seconds = static_cast<uint32_t>(std::stoul(s));
    uint32_t frame = static_cast<uint32_t>(std::stoul(f));
    if (seconds >= 60 || frame >= FramesPerSecond)
        return false;
    // 02:10:30 gives (2 * 60 + 10) * 75 + 30 = 9780. Three digits of minutes reach 999:59:74,
    // which is 4499999 frames and fits easily in 32 bits.
    frames = (minutes * 60 + seconds) * FramesPerSecond + frame;
    return true;
}

// A sheet comes with its BIN files, often downloaded together: its FILE
// names stay in its folder or below, so a sheet cannot have a file of the
// user's elsewhere (or the system's) read as its disc.
bool OutsideTheFolder(const std::string& name) {
    if (name[0] == '/')
        return true;
    // Whole path parts are compared: ../x and a/../b are outside, while ..x and a..b are ordinary
    // names. The path is not resolved, so a/../b is refused although it leads back into the
    // folder.
    for (size_t at = 0; at <= name.size();) {
        size_t slash = std::min(name.find('/', at), name.size());
        if (name.compare(at, slash - at, "..") == 0 && slash - at == 2)
            return true;
        at = slash + 1;
    }
    return false;
}

// Makes one pass over one sheet. It keeps a reference to the text, which has to outlive it. INDEX
// and PREGAP lines apply to the last track of files_.back(); trackCount_ runs on from one FILE to
// the next, as the track numbers do.
class SheetReader {
  public:
    explicit SheetReader(const std::string& text) : text_(text) {}

    // Lines end in LF, CR LF or a lone CR (as old Mac tools wrote them).
    std::vector<SheetFile> Read() {
        for (size_t at = 0; at < text_.size();) {
            size_t end = text_.find_first_of("\r\n", at);
            if (end == std::string::npos)
                end = text_.size();
            std::string line = text_.substr(at, end - at);
            // CR LF counts as one line break, so that the line numbers in messages stay right. On
            // a last line without a break, at ends up one past the size, which stops the loop.
            at = end + (text_.compare(end, 2, "\r\n") == 0 ? 2 : 1);
            ++number_;
            // A UTF-8 byte order mark would otherwise become part of the first keyword and make it
            // unknown.
            if (number_ == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
                line.erase(0, 3);
            Handle(Words(line, number_));
        }
        if (files_.empty())
            throw Failure{"no FILE in the sheet"};
        // Comes before CheckIndex1, which passes over a last FILE without tracks. LayOut relies on
        // this too, as it takes tracks.back() of each FILE.
        for (const SheetFile& f : files_)
            if (f.tracks.empty())
                Fail(f.line, "FILE \"" + f.name + "\" has no TRACK");
        CheckIndex1(); // of the last track
        return files_;
    }

  private:
    const std::string& text_;
    size_t number_ = 0;
    size_t trackCount_ = 0;
    std::vector<SheetFile> files_;

    [[noreturn]] void Fail(size_t line, const std::string& message) const {
        throw Failure{"line " + std::to_string(line) + ": " + message};
    }
    [[noreturn]] void Fail(const std::string& message) const { Fail(number_, message); }

    // A line with more words than its keyword takes names the first one not
    // understood, rather than saying what the line needs.
    void NoStrayWord(const std::vector<std::string>& words, size_t expected, const char* takes,
                     const char* hint = "") const {
        if (words.size() > expected)
            Fail(Upper(words[0]) + " takes " + takes + ": stray word \"" + words[expected] + "\"" +
                 hint);
    }

    // The reference points into a vector, so it is good until the next TRACK or FILE is added.
    SheetTrack& Current() {
        if (files_.empty() || files_.back().tracks.empty())
            Fail("INDEX or PREGAP before any TRACK");
        return files_.back().tracks.back();
    }

    // A track is known to be complete when the next TRACK, the next FILE or the end of the sheet
    // comes, so the check runs at those three points, before anything is added. For the first
    // TRACK of a FILE it does nothing: the FILE line has already checked the track before.
    void CheckIndex1() {
        if (trackCount_ > 0 && !files_.back().tracks.empty() && !Current().hasIndex1)
            Fail(Current().line, "TRACK " + std::to_string(trackCount_) + " has no INDEX 01");
    }

    void Handle(const std::vector<std::string>& words) {
        if (words.empty())
            return;
        std::string keyword = Upper(words[0]);
        // These return before their words are counted, so a REM or TITLE line can have as many as
        // it likes.
        for (const char* ignored : IgnoredKeywords)
            if (keyword == ignored)
                return;
        if (keyword == "FILE")
            File(words);
        else if (keyword == "TRACK")
            Track(words);
        else if (keyword == "INDEX")
            Index(words);
        else if (keyword == "PREGAP")
            Pregap(words);
        else
            Fail("unknown keyword " + words[0]);
    }

    void File(const std::vector<std::string>& words) {
        // An unquoted name such as my disc.bin splits in two, which makes BINARY the fourth word
        // and the stray one reported; the hint tells the user about quotes.
        NoStrayWord(words, 3, "a name and a type", " (a name with blanks goes in double quotes)");
        if (words.size() != 3 || words[1].empty())
            Fail("FILE needs a name and a type");
        if (Upper(words[2]) != "BINARY")
            Fail("FILE type " + words[2] + " is not supported (only BINARY)");
        if (OutsideTheFolder(words[1]))
            Fail("FILE \"" + words[1] +
                 "\" lies outside the sheet's folder; put the BIN beside the sheet (or in a "
                 "folder below it)");
        CheckIndex1();
        files_.push_back(SheetFile{words[1], number_, {}});
    }

    void Track(const std::vector<std::string>& words) {
        if (files_.empty())
            Fail("TRACK before any FILE");
        NoStrayWord(words, 3, "a number and a type");
        // Tested ahead of the two-digit check, which would refuse 100 as well but with a message
        // that does not give the limit.
        if (words.size() == 3 && MoreThanTwoDigits(words[1]))
            Fail("TRACK " + words[1] + ": a disc holds at most 99 tracks");
        if (words.size() != 3 || !AllDigits(words[1], 2))
            Fail("TRACK needs a number and a type");
        size_t number = std::stoul(words[1]);
        // Numbers run 1, 2, 3 through the whole sheet, not per FILE, so TRACK 00 or a sheet that
        // begins at 02 is refused.
        if (number != trackCount_ + 1)
            Fail("TRACK " + words[1] + " out of order (expected " +
                 std::to_string(trackCount_ + 1) + ")");
        // This looks at the previous track. trackCount_ moves on at the end of the method, so the
        // message still carries that track's number.
        CheckIndex1();
        const TrackType* type = nullptr;
        for (const TrackType& t : TrackTypes)
            if (Upper(words[2]) == t.name)
                type = &t;
        if (type == nullptr)
            Fail("unknown track type " + words[2]);
        SheetTrack track;
        track.sectorBytes = type->sectorBytes;
        track.data = type->data;
        track.line = number_;
        files_.back().tracks.push_back(track);
        trackCount_ = number;
    }

    void Index(const std::vector<std::string>& words) {
        SheetTrack& track = Current();
        uint32_t frames = 0;
        NoStrayWord(words, 3, "a number and a time");
        if (words.size() != 3 || !AllDigits(words[1], 2) || !ParseTime(words[2], frames))
            Fail("INDEX needs a number and a time mm:ss:ff");
        unsigned number = static_cast<unsigned>(std::stoul(words[1]));
        if (number > 1)
            return; // sub-indexes do not move the track
        // INDEX 00 has to come before INDEX 01, and neither may come twice.
        if ((number == 0 && (track.hasIndex0 || track.hasIndex1)) ||
            (number == 1 && track.hasIndex1))
            Fail("INDEX " + words[1] + " repeated or out of order");
        // Equal times pass and give a pause of no length.
        if (number == 1 && track.hasIndex0 && frames < track.index0)
            Fail("INDEX 01 lies before INDEX 00");
        if (number == 0) {
            track.hasIndex0 = true;
            track.index0 = frames;
        } else {
            track.hasIndex1 = true;
            track.index1 = frames;
        }
        CheckAfterPrevious(track);
    }

    // A track begins after the one before it in the same FILE has begun.
    void CheckAfterPrevious(const SheetTrack& track) {
        const std::vector<SheetTrack>& tracks = files_.back().tracks;
        if (tracks.size() < 2)
            return;
        const SheetTrack& before = tracks[tracks.size() - 2];
        // before.index1 is known to be set, since Track does not add a track while the one before
        // lacks INDEX 01. If that one starts at frame 1000, this one's INDEX 00, or its INDEX 01
        // when there is no INDEX 00, must be 1001 or later.
        if (track.FirstFrame() <= before.index1)
            Fail("track times must increase: TRACK " + std::to_string(trackCount_) +
                 " starts at or before TRACK " + std::to_string(trackCount_ - 1));
    }

    void Pregap(const std::vector<std::string>& words) {
        SheetTrack& track = Current();
        uint32_t frames = 0;
        NoStrayWord(words, 2, "a time");
        if (words.size() != 2 || !ParseTime(words[1], frames))
            Fail("PREGAP needs a time mm:ss:ff");
        if (track.hasIndex0 || track.hasIndex1)
            Fail("PREGAP after INDEX");
        track.pregap = frames;
    }
};

// Lays the tracks of the sheet out on the disc, file after file, and notes
// where each track's sectors lie in its FILE.
CdImage LayOut(const std::vector<SheetFile>& files, const CueFileSizer& sizeOf) {
    CdImage image;
    CdDisc& disc = image.disc;
    // base grows by the length of the files and shift by silence that is in no file. They are kept
    // apart because the bytes of a FILE follow the first alone; a disc sector is base + shift +
    // the frame within the FILE.
    uint64_t base = 0;  // disc sector of the current FILE's first frame
    uint64_t shift = 0; // PREGAP silence so far
    for (const SheetFile& file : files) {
        uint64_t bytes = 0;
        std::string error;
        if (!sizeOf(file.name, bytes, error))
            throw Failure{error};
        uint64_t used = 0; // bytes of the FILE before the last track
        for (size_t i = 0; i < file.tracks.size(); ++i) {
            const SheetTrack& t = file.tracks[i];
            shift += t.pregap;
            CdTrack track;
            // Take a second track in the first FILE with PREGAP 00:02:00, INDEX 00 at frame 900
            // and INDEX 01 at 1000, and no PREGAP before it. shift is 150, start is 1150 and
            // pauseStart is 1150 - 150 - 100 = 900. Its extent begins at 1050, so sectors 900 to
            // 1049 belong to no extent and are silent.
            track.start = static_cast<uint32_t>(base + shift + t.index1);
            track.pauseStart = track.start - t.pregap - (t.index1 - t.FirstFrame());
            track.data = t.data;
            disc.tracks.push_back(track);
            CdImageExtent extent;
            extent.firstSector = static_cast<uint32_t>(base + shift + t.FirstFrame());
            extent.path = file.name;
            extent.byteOffset = used;
            extent.audio = !t.data;
            // For a FILE shorter than its earlier tracks the unsigned difference would wrap to a
            // huge number; with zero, the check after the loop refuses the sheet.
            uint64_t bytesLeft = bytes > used ? bytes - used : 0;
            extent.sectors = static_cast<uint32_t>(
                i + 1 < file.tracks.size()
                    ? std::min<uint64_t>(file.tracks[i + 1].FirstFrame() - t.FirstFrame(),
                                         bytesLeft / t.sectorBytes)
                    : bytesLeft / t.sectorBytes);
            image.extents.push_back(extent);
            // Widened before the product, because 4499999 frames of 2352 bytes do not fit in 32
            // bits. The sum goes track by track since one FILE can mix sector sizes.
            if (i + 1 < file.tracks.size())
                used += uint64_t(file.tracks[i + 1].FirstFrame() - t.FirstFrame()) * t.sectorBytes;
        }
        const SheetTrack& last = file.tracks.back();
        uint64_t lastBytes = bytes > used ? bytes - used : 0;
        // The division drops a partial sector at the end of the file. The sum stays in 64 bits so
        // that an oversized BIN is caught by the length check below, even where the narrowed
        // extent.sectors has lost its upper bits.
        uint64_t end = last.FirstFrame() + lastBytes / last.sectorBytes;
        if (bytes <= used || end <= last.index1)
            throw Failure{"FILE \"" + file.name + "\" ends before TRACK " +
                          std::to_string(disc.tracks.size()) + " starts"};
        if (base + shift + end > CdMaxSectors)
            throw Failure{"the disc is longer than a CD can hold (99:59:74)"};
        base += end;
    }
    disc.leadOut = static_cast<uint32_t>(base + shift);
    return image;
}

std::string Folder(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

} // namespace

bool ParseCueSheet(const std::string& text, const CueFileSizer& sizeOf, CdDisc& disc,
                   std::string& error) {
    CdImage image;
    if (!ParseCueImage(text, sizeOf, image, error))
        return false;
    disc = image.disc;
    return true;
}

bool ParseCueImage(const std::string& text, const CueFileSizer& sizeOf, CdImage& image,
                   std::string& error) {
    if (text.size() > MaxCueSheetBytes) {
        error = TooLarge;
        return false;
    }
    if (std::memchr(text.data(), 0, text.size()) != nullptr) {
        error = "not a text file";
        return false;
    }
    try {
        CdImage laidOut = LayOut(SheetReader(text).Read(), sizeOf);
        if (!CdDiscValid(laidOut.disc))
            throw Failure{"the track list is not one a CD can have"};
        // Assigned once the checks have passed, so after a failure the caller's image still has
        // its old value.
        image = laidOut;
        return true;
    } catch (const Failure& failure) {
        error = failure.message;
        return false;
    }
}

bool ReadCueSheet(const std::string& path, CdDisc& disc, std::string& error) {
    CdImage image;
    if (!ReadCueImage(path, image, error))
        return false;
    disc = image.disc;
    return true;
}

bool ReadCueImage(const std::string& path, CdImage& image, std::string& error) {
    std::string text, message, why;
    FileRead read = ReadRegularFile(path, MaxCueSheetBytes, text, why);
    if (read == FileRead::Missing) {
        message = "cannot open it";
    } else if (read == FileRead::TooLarge) {
        message = TooLarge;
    } else if (read == FileRead::Refused) {
        message = "cannot open it: " + why;
    } else {
        std::string folder = Folder(path);
        // Parsing works with names as the sheet writes them. The folder is put in front when a
        // file is measured, and again on the finished extents below, so that their paths can be
        // opened without knowing where the sheet was.
        auto pathOf = [&folder](const std::string& name) { return folder + name; };
        // The BIN files are only measured here: a FIFO or a device in their
        // place is refused without being opened.
        CueFileSizer sizeOf = [&pathOf](const std::string& name, uint64_t& bytes,
                                        std::string& fileError) {
            std::string file = pathOf(name);
            std::string reason;
            if (!RegularFileSize(file, bytes, reason)) {
                fileError = "cannot read BIN file " + file + ": " + AsReason(reason);
                return false;
            }
            return true;
        };
        if (ParseCueImage(text, sizeOf, image, message)) {
            for (CdImageExtent& extent : image.extents)
                extent.path = pathOf(extent.path);
            return true;
        }
    }
    error = "CUE sheet " + path + ": " + message;
    return false;
}
