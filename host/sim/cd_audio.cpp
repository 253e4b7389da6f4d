// The CD-ROM drives' analogue output. A disc of a CUE sheet plays its BIN's
// samples from the head's position; any other disc (the built-in one) plays
// a quiet tone, a different one per track, so a user hears the player work.
// Pauses before tracks are silent.
#include "host/sim/cd_audio.h"

#include "host/sim/bin_reader.h"
#include "host/sim/cd_drive.h"

#include <cmath>
#include <set>

namespace {

const double Pi = 3.14159265358979323846;
const double ToneLevel = 0.1; // -20 dB of full scale
const double FirstToneHz = 220.0;

// Where one drive's play stands in the rendered output.
struct PlayCursor {
    bool valid = false;
    uint64_t playSince = 0;
    uint32_t playFrom = 0;
    uint64_t nextDiscFrame = 0;
};

struct CdOutput {
    std::vector<std::shared_ptr<const CdImage>> images;
    std::vector<PlayCursor> cursors; // one per unit, by index
    BinReader renderReader, adcReader;
    std::set<std::string> reported; // each problem once
    std::vector<int16_t> scratch;
};

CdOutput cd;

uint64_t FrameTime(uint64_t frame) {
    return frame * 1000000 / SimAudioRate;
}

// The first frame that sounds at or after a moment.
uint64_t FrameAt(uint64_t micros) {
    return (micros * SimAudioRate + 999999) / 1000000;
}

const CdImage* ImageOf(const CdDisc& disc) {
    for (const auto& image : cd.images)
        if (image && image->disc == disc)
            return image.get();
    return nullptr;
}

void ReportOnce(const std::string& message) {
    if (cd.reported.insert(message).second)
        SimAudioWarn(message + ": the CD plays silence there");
}

// Disc frames [discFrame, +count) of an image, as 16-bit stereo.
void ImageFrames(const CdImage& image, BinReader& reader, uint64_t discFrame, size_t count,
                 int16_t* out) {
    std::fill(out, out + 2 * count, int16_t{0});
    for (size_t done = 0; done < count;) {
        uint64_t sector = (discFrame + done) / CdFramesPerSector;
        const CdImageExtent* extent = nullptr;
        for (const CdImageExtent& e : image.extents)
            if (sector >= e.firstSector && sector < uint64_t(e.firstSector) + e.sectors)
                extent = &e;
        uint64_t inSector = (discFrame + done) % CdFramesPerSector;
        size_t take =
            static_cast<size_t>(std::min<uint64_t>(count - done, CdFramesPerSector - inSector));
        if (extent != nullptr && extent->audio) {
            uint64_t byte =
                extent->byteOffset + (sector - extent->firstSector) * 2352 + inSector * 4;
            std::string error;
            if (!reader.Read(extent->path, byte, take, out + 2 * done, error))
                ReportOnce(error);
        }
        done += take;
    }
}

// The generated tone of a disc frame: silence in a pause, a tone a whole
// step higher for each track.
void ToneFrames(const CdDisc& disc, uint64_t discFrame, size_t count, float* stereo) {
    for (size_t i = 0; i < count; ++i) {
        uint64_t frame = discFrame + i;
        uint32_t sector = static_cast<uint32_t>(frame / CdFramesPerSector);
        size_t track = CdTrackAt(disc, sector);
        if (disc.tracks.empty() || sector < disc.tracks[track].start)
            continue;
        double hz = FirstToneHz * std::pow(2.0, static_cast<double>(track % 12) / 6.0);
        double seconds = static_cast<double>(frame) / SimAudioRate;
        float v = static_cast<float>(ToneLevel * std::sin(2 * Pi * hz * seconds));
        stereo[2 * i] += v;
        stereo[2 * i + 1] += v;
    }
}

void AddDiscFrames(const CdDisc& disc, BinReader& reader, uint64_t discFrame, size_t count,
                   float* stereo) {
    const CdImage* image = ImageOf(disc);
    if (image == nullptr) {
        ToneFrames(disc, discFrame, count, stereo);
        return;
    }
    cd.scratch.resize(2 * count);
    ImageFrames(*image, reader, discFrame, count, cd.scratch.data());
    for (size_t i = 0; i < 2 * count; ++i)
        stereo[i] += static_cast<float>(cd.scratch[i]) / 32768.0f;
}

} // namespace

void CdAudioReset(const MachineConfig& config) {
    cd.images = config.cdImages;
    cd.cursors.clear();
    cd.reported.clear();
    cd.renderReader.Close();
    cd.adcReader.Close();
}

void CdAudioRender(uint64_t first, size_t count, float* stereo) {
    std::vector<CdUnit>& units = CdUnits();
    cd.cursors.resize(units.size());
    for (size_t u = 0; u < units.size(); ++u) {
        const CdUnit& unit = units[u];
        PlayCursor& cursor = cd.cursors[u];
        if (unit.state.audio != CdAudio::Playing) {
            cursor.valid = false;
            continue;
        }
        // A new play starts where the drive says; a running one goes on
        // frame by frame, so the rounding of times never skips a sample.
        size_t skip = 0;
        if (!cursor.valid || cursor.playSince != unit.playSince ||
            cursor.playFrom != unit.playFrom) {
            uint64_t startFrame = FrameAt(unit.playSince);
            skip = startFrame > first
                       ? static_cast<size_t>(std::min<uint64_t>(startFrame - first, count))
                       : 0;
            uint64_t since =
                FrameTime(first + skip) - std::min(FrameTime(first + skip), unit.playSince);
            cursor = PlayCursor{true, unit.playSince, unit.playFrom,
                                uint64_t(unit.playFrom) * CdFramesPerSector +
                                    since * SimAudioRate / 1000000};
        }
        uint64_t endFrame = uint64_t(unit.state.end) * CdFramesPerSector;
        size_t frames = count - skip;
        if (cursor.nextDiscFrame + frames > endFrame)
            frames = cursor.nextDiscFrame < endFrame
                         ? static_cast<size_t>(endFrame - cursor.nextDiscFrame)
                         : 0;
        if (stereo != nullptr)
            AddDiscFrames(unit.state.disc, cd.renderReader, cursor.nextDiscFrame, frames,
                          stereo + 2 * skip);
        cursor.nextDiscFrame += count - skip;
    }
}

void SimCdAudioNow(float& left, float& right) {
    left = right = 0;
    for (const CdUnit& unit : CdUnits()) {
        if (unit.state.audio != CdAudio::Playing)
            continue;
        uint64_t since = SimNow() - unit.playSince;
        uint64_t frame =
            uint64_t(unit.playFrom) * CdFramesPerSector + since * SimAudioRate / 1000000;
        float stereo[2] = {0, 0};
        AddDiscFrames(unit.state.disc, cd.adcReader, frame, 1, stereo);
        left += stereo[0];
        right += stereo[1];
    }
}
