// The CD-ROM drives' analogue output. A disc of a CUE sheet plays its BIN's
// samples from the head's position; any other disc (the built-in one) plays
// a quiet tone, a different one per track, so a user hears the player work.
// Pauses before tracks are silent. A cut in the sound (a seek, a stop, the
// tray) fades: the old play fades out over FadeFrames while the new one
// fades in, so it neither clicks nor leaves a gap.
#include "host/sim/cd_audio.h"

#include "host/files/bin_reader.h"
#include "host/files/cd_image.h"
#include "host/sim/analog_mixer.h"
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const double Pi = 3.14159265358979323846;
const double ToneLevel = 0.1; // -20 dB of full scale
const double FirstToneHz = 220.0;

const size_t FadeFrames = 132; // 3 ms

// Where one drive's play stands in the rendered output.
struct PlayCursor {
    bool valid = false;
    uint64_t playSince = 0;
    uint32_t playFrom = 0;
    uint64_t nextDiscFrame = 0;
    uint64_t endFrame = 0; // the first disc frame not to play
    size_t played = 0;     // frames since the play started, up to FadeFrames
    CdDisc disc;
};

// A play that was cut, fading out from the moment of the cut (the block
// that finds it may start before it: those frames still play whole); or
// one that ran to its end before its last frames were rendered, playing
// them out.
struct FadeOut {
    PlayCursor from;
    size_t left = 0; // frames of the fade to go
    bool toEnd = false;
    uint64_t hold = 0; // frames at full level before the fade
};

struct CdOutput {
    std::vector<std::shared_ptr<const CdImage>> images;
    std::vector<PlayCursor> cursors; // one per unit, by index
    std::vector<FadeOut> fades;      // likewise
    BinReader renderReader, adcReader;
    std::set<std::string> reported; // each problem once
    std::vector<int16_t> scratch;
    std::vector<float> faded;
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

// Disc frames of a play, each scaled by gain(i) for its place i in the
// block, added into stereo.
template <typename Gain>
void AddScaled(const PlayCursor& play, size_t count, float* stereo, Gain gain) {
    cd.faded.assign(2 * count, 0.0f);
    AddDiscFrames(play.disc, cd.renderReader, play.nextDiscFrame, count, cd.faded.data());
    for (size_t i = 0; i < count; ++i) {
        stereo[2 * i] += cd.faded[2 * i] * gain(i);
        stereo[2 * i + 1] += cd.faded[2 * i + 1] * gain(i);
    }
}

// A fade's gain at step k of FadeFrames (1 the first, past the last 1):
// a quarter sine, so a play fading in and one fading out together keep
// the power of either, as two different pieces of music do.
float FadeGain(size_t k) {
    if (k > FadeFrames)
        return 1.0f;
    return static_cast<float>(std::sin(Pi / 2 * static_cast<double>(k) / (FadeFrames + 1)));
}

// The frames of a play that fit before its end.
size_t FramesBeforeEnd(const PlayCursor& play, size_t count) {
    if (play.nextDiscFrame >= play.endFrame)
        return 0;
    return static_cast<size_t>(std::min<uint64_t>(count, play.endFrame - play.nextDiscFrame));
}

void RenderFadeOut(FadeOut& fade, size_t count, float* stereo) {
    size_t held = static_cast<size_t>(std::min<uint64_t>(fade.hold, count));
    if (held > 0) {
        size_t frames = FramesBeforeEnd(fade.from, held);
        if (stereo != nullptr && frames > 0)
            AddDiscFrames(fade.from.disc, cd.renderReader, fade.from.nextDiscFrame, frames, stereo);
        fade.from.nextDiscFrame += frames;
        fade.hold -= held;
        count -= held;
        stereo = stereo != nullptr ? stereo + 2 * held : nullptr;
        if (count == 0)
            return;
    }
    size_t frames = FramesBeforeEnd(fade.from, std::min(count, fade.left));
    if (stereo != nullptr && frames > 0 && fade.toEnd) {
        AddDiscFrames(fade.from.disc, cd.renderReader, fade.from.nextDiscFrame, frames, stereo);
    } else if (stereo != nullptr && frames > 0) {
        size_t left = fade.left;
        AddScaled(fade.from, frames, stereo, [left](size_t i) { return FadeGain(left - i); });
    }
    fade.from.nextDiscFrame += frames;
    fade.left = frames == 0 ? 0 : fade.left - frames;
}

// A playing drive's frames, the first FadeFrames of a play faded in.
void RenderPlay(PlayCursor& play, size_t count, float* stereo) {
    size_t frames = FramesBeforeEnd(play, count);
    if (stereo != nullptr && frames > 0) {
        if (play.played >= FadeFrames) {
            AddDiscFrames(play.disc, cd.renderReader, play.nextDiscFrame, frames, stereo);
        } else {
            size_t played = play.played;
            AddScaled(play, frames, stereo,
                      [played](size_t i) { return FadeGain(played + i + 1); });
        }
    }
    play.nextDiscFrame += count;
    play.played = std::min(FadeFrames, play.played + count);
}

bool SamePlay(const PlayCursor& cursor, const CdUnit& unit) {
    return cursor.valid && unit.state.audio == CdAudio::Playing &&
           cursor.playSince == unit.playSince && cursor.playFrom == unit.playFrom;
}

// A new play starts where the drive says; a running one goes on frame by
// frame, so the rounding of times never skips a sample. Answers the
// frames of the block before the play starts.
size_t StartPlay(PlayCursor& cursor, const CdUnit& unit, uint64_t first, size_t count) {
    uint64_t startFrame = FrameAt(unit.playSince);
    size_t skip =
        startFrame > first ? static_cast<size_t>(std::min<uint64_t>(startFrame - first, count)) : 0;
    uint64_t since = FrameTime(first + skip) - std::min(FrameTime(first + skip), unit.playSince);
    cursor =
        PlayCursor{true,
                   unit.playSince,
                   unit.playFrom,
                   uint64_t(unit.playFrom) * CdFramesPerSector + since * SimAudioRate / 1000000,
                   uint64_t(unit.state.end) * CdFramesPerSector,
                   0,
                   unit.state.disc};
    return skip;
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
    cd.fades.resize(units.size());
    for (size_t u = 0; u < units.size(); ++u) {
        const CdUnit& unit = units[u];
        PlayCursor& cursor = cd.cursors[u];
        if (cursor.valid && !SamePlay(cursor, unit)) {
            bool ranOut = unit.state.audio == CdAudio::Stopped &&
                          cursor.playSince == unit.playSince &&
                          uint64_t(unit.state.position) * CdFramesPerSector == cursor.endFrame;
            size_t rest = FramesBeforeEnd(cursor, SIZE_MAX);
            // The new play fades in from the cut, so the two cross.
            uint64_t cut = FrameAt(unit.cutAt);
            cd.fades[u] = ranOut
                              ? FadeOut{cursor, rest, true, 0}
                              : FadeOut{cursor, FadeFrames, false, cut > first ? cut - first : 0};
            cursor.valid = false;
        }
        if (cd.fades[u].left > 0)
            RenderFadeOut(cd.fades[u], count, stereo);
        if (unit.state.audio != CdAudio::Playing)
            continue;
        size_t skip = cursor.valid ? 0 : StartPlay(cursor, unit, first, count);
        // The drive's end may have moved (a play's end is the state's).
        cursor.endFrame = uint64_t(unit.state.end) * CdFramesPerSector;
        RenderPlay(cursor, count - skip, stereo != nullptr ? stereo + 2 * skip : nullptr);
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
