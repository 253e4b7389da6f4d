// SDL2's audio functions, found at run time: the launcher is not linked
// with SDL, so a run that plays nothing (the command line, --keys runs)
// never loads it, and a machine without it still runs, silently.
//
// SDL2 was chosen because one library reaches PipeWire, PulseAudio and
// ALSA (and more), for playback and capture alike, with a stable C ABI
// that Debian keeps current. The declarations below are the few parts of
// that ABI this program uses (SDL_audio.h of SDL 2.0).
#pragma once

#include <cstdint>
#include <string>

namespace sdl {

typedef uint32_t AudioDeviceId;
typedef void (*AudioCallback)(void* userdata, uint8_t* stream, int length);
struct AudioSpec {
    int freq;
    uint16_t format;
    uint8_t channels;
    uint8_t silence;
    uint16_t samples;
    uint16_t padding;
    uint32_t size;
    AudioCallback callback;
    void* userdata;
};
const uint16_t AudioS16Lsb = 0x8010;

// What both ends ask of a device: 16-bit stereo at the card's rate, in
// periods of the given frames, through the callback.
inline AudioSpec StereoS16Spec(int rate, uint16_t frames, AudioCallback callback, void* userdata) {
    AudioSpec format{};
    format.freq = rate;
    format.format = AudioS16Lsb;
    format.channels = 2;
    format.samples = frames;
    format.callback = callback;
    format.userdata = userdata;
    return format;
}
const uint32_t InitAudio = 0x00000010;
const int AudioStopped = 0;

struct Library {
    int (*InitSubSystem)(uint32_t flags);
    void (*QuitSubSystem)(uint32_t flags);
    const char* (*GetError)();
    int (*GetNumAudioDevices)(int capture);
    const char* (*GetAudioDeviceName)(int index, int capture);
    AudioDeviceId (*OpenAudioDevice)(const char* device, int capture, const AudioSpec* desired,
                                     AudioSpec* obtained, int allowedChanges);
    void (*PauseAudioDevice)(AudioDeviceId device, int pause);
    int (*GetAudioDeviceStatus)(AudioDeviceId device);
    void (*CloseAudioDevice)(AudioDeviceId device);
    // SDL 2.24 and later; nullptr before.
    int (*GetDefaultAudioInfo)(char** name, AudioSpec* format, int capture);
    void (*Free)(void* memory);
};

// Loads the library and starts its audio subsystem once; nullptr with the
// reason when it cannot.
const Library* Load(std::string& error);

} // namespace sdl
