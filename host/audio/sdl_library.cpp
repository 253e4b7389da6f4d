#include "host/audio/sdl_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace sdl {

namespace {

// Debian's package for this file is libsdl2-2.0-0 (the run-time library;
// libsdl2-dev is not needed to build).
const char* const LibraryName = "libSDL2-2.0.so.0";

// The libraries under SDL (ALSA's, PulseAudio's client) print their own
// complaints to standard error while a device is looked for ("ALSA lib
// confmisc.c:855: cannot find card '0'", "Failed to create secure
// directory"); the user gets SDL's reason in our one line instead. So
// standard error points at /dev/null while SDL starts and opens devices.
class QuietStandardError {
  public:
    QuietStandardError() {
        saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~QuietStandardError() {
        if (saved < 0)
            return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved;
};

Library real;

int QuietInitSubSystem(uint32_t flags) {
    QuietStandardError quiet;
    return real.InitSubSystem(flags);
}

int QuietGetNumAudioDevices(int capture) {
    QuietStandardError quiet;
    return real.GetNumAudioDevices(capture);
}

AudioDeviceId QuietOpenAudioDevice(const char* device, int capture, const AudioSpec* desired,
                                   AudioSpec* obtained, int allowedChanges) {
    QuietStandardError quiet;
    return real.OpenAudioDevice(device, capture, desired, obtained, allowedChanges);
}

template <typename F> bool Find(void* handle, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    return function != nullptr;
}

bool Resolve(void* handle, Library& l) {
    return Find(handle, "SDL_InitSubSystem", l.InitSubSystem) &&
           Find(handle, "SDL_QuitSubSystem", l.QuitSubSystem) &&
           Find(handle, "SDL_GetError", l.GetError) &&
           Find(handle, "SDL_GetNumAudioDevices", l.GetNumAudioDevices) &&
           Find(handle, "SDL_GetAudioDeviceName", l.GetAudioDeviceName) &&
           Find(handle, "SDL_OpenAudioDevice", l.OpenAudioDevice) &&
           Find(handle, "SDL_PauseAudioDevice", l.PauseAudioDevice) &&
           Find(handle, "SDL_GetAudioDeviceStatus", l.GetAudioDeviceStatus) &&
           Find(handle, "SDL_CloseAudioDevice", l.CloseAudioDevice) &&
           Find(handle, "SDL_free", l.Free) &&
           (Find(handle, "SDL_GetDefaultAudioInfo", l.GetDefaultAudioInfo) || true);
}

Library Quieted(const Library& l) {
    Library quieted = l;
    quieted.InitSubSystem = QuietInitSubSystem;
    quieted.GetNumAudioDevices = QuietGetNumAudioDevices;
    quieted.OpenAudioDevice = QuietOpenAudioDevice;
    return quieted;
}

} // namespace

const Library* Load(std::string& error) {
    static Library library;
    static bool tried = false, loaded = false;
    static std::string failure;
    if (!tried) {
        tried = true;
        void* handle = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // The loader's reason tells a missing library from one that
            // could not be mapped (a memory limit) or is broken.
            const char* reason = dlerror();
            failure = std::string("cannot load ") + LibraryName + " (Debian: libsdl2-2.0-0): " +
                      (reason != nullptr ? reason : "unknown reason");
        } else if (!Resolve(handle, real)) {
            failure = std::string(LibraryName) + " lacks the audio functions";
        } else if ((library = Quieted(real)).InitSubSystem(InitAudio) != 0) {
            failure = std::string("no sound system: ") + library.GetError();
        } else {
            loaded = true;
        }
    }
    error = failure;
    return loaded ? &library : nullptr;
}

} // namespace sdl
