#include "host/audio/sdl_library.h"

#include <dlfcn.h>

namespace sdl {

namespace {

// Debian's package for this file is libsdl2-2.0-0 (the run-time library;
// libsdl2-dev is not needed to build).
const char* const LibraryName = "libSDL2-2.0.so.0";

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

} // namespace

const Library* Load(std::string& error) {
    static Library library;
    static bool tried = false, loaded = false;
    static std::string failure;
    if (!tried) {
        tried = true;
        void* handle = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            failure = std::string("cannot load ") + LibraryName + " (Debian: libsdl2-2.0-0)";
        } else if (!Resolve(handle, library)) {
            failure = std::string(LibraryName) + " lacks the audio functions";
        } else if (library.InitSubSystem(InitAudio) != 0) {
            failure = std::string("no sound system: ") + library.GetError();
        } else {
            loaded = true;
        }
    }
    error = failure;
    return loaded ? &library : nullptr;
}

} // namespace sdl
