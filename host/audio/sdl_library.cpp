/*
 * Loads SDL's audio functions once and starts its audio subsystem, giving out a table in which the
 * calls that look for or open devices run with standard error silenced. Open resolves into a
 * private table, copies it with those entries replaced, and the replacements call back through the
 * private one.
 */
#include "host/audio/sdl_library.h"
#include "host/audio/quiet_standard_error.h"
#include "host/audio/run_time_library.h"

namespace sdl {

namespace {

// Debian's package for this file is libsdl2-2.0-0 (the run-time library;
// libsdl2-dev is not needed to build).
const char* const LibraryName = "libSDL2-2.0.so.0";

// The functions as SDL has them. The wrappers must call through this table: through the one handed
// out they would call themselves without end.
Library real;

// Standard error belongs to the whole process, so what other threads print during the call is lost
// too.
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

// The last lookup may fail: its entry is then null, and callers must test it before use.
bool Resolve(void* handle, Library& l) {
    return FindFunction(handle, "SDL_InitSubSystem", l.InitSubSystem) &&
           FindFunction(handle, "SDL_QuitSubSystem", l.QuitSubSystem) &&
           FindFunction(handle, "SDL_GetError", l.GetError) &&
           FindFunction(handle, "SDL_GetNumAudioDevices", l.GetNumAudioDevices) &&
           FindFunction(handle, "SDL_GetAudioDeviceName", l.GetAudioDeviceName) &&
           FindFunction(handle, "SDL_OpenAudioDevice", l.OpenAudioDevice) &&
           FindFunction(handle, "SDL_PauseAudioDevice", l.PauseAudioDevice) &&
           FindFunction(handle, "SDL_GetAudioDeviceStatus", l.GetAudioDeviceStatus) &&
           FindFunction(handle, "SDL_CloseAudioDevice", l.CloseAudioDevice) &&
           FindFunction(handle, "SDL_free", l.Free) &&
           (FindFunction(handle, "SDL_GetDefaultAudioInfo", l.GetDefaultAudioInfo) || true);
}

Library Quieted(const Library& l) {
    Library quieted = l;
    quieted.InitSubSystem = QuietInitSubSystem;
    quieted.GetNumAudioDevices = QuietGetNumAudioDevices;
    quieted.OpenAudioDevice = QuietOpenAudioDevice;
    return quieted;
}

bool Open(Library& library, std::string& failure) {
    if (!OpenAndResolve(LibraryName, "libsdl2-2.0-0", Resolve, real, failure))
        return false;
    library = Quieted(real);
    // SDL answers 0 for success; a failure here is kept by LoadOnce, so the subsystem is not tried
    // again.
    if (library.InitSubSystem(InitAudio) == 0)
        return true;
    failure = std::string("no sound system: ") + library.GetError();
    return false;
}

} // namespace

const Library* Load(std::string& error) {
    return LoadOnce<Library, Open>(error);
}

} // namespace sdl
