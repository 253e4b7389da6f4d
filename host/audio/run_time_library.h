// A library found at run time (dlopen): the sound libraries are not
// linked, so a run that plays nothing never loads them and a machine
// without them still runs, silently.
#pragma once

#include <dlfcn.h>
#include <string>

// Opens the file; nullptr with the reason, naming Debian's package. The
// loader's reason tells a missing library from one that could not be
// mapped (a memory limit) or is broken.
inline void* OpenRunTimeLibrary(const char* file, const char* package, std::string& failure) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        failure = std::string("cannot load ") + file + " (Debian: " + package +
                  "): " + (reason != nullptr ? reason : "unknown reason");
    }
    return handle;
}

template <typename F> bool FindFunction(void* handle, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    return function != nullptr;
}

// Opens the file and finds its functions (resolve); false with the reason.
template <typename Library>
bool OpenAndResolve(const char* file, const char* package, bool (*resolve)(void*, Library&),
                    Library& library, std::string& failure) {
    void* handle = OpenRunTimeLibrary(file, package, failure);
    if (handle != nullptr && !resolve(handle, library))
        failure = std::string(file) + " lacks functions this program uses";
    else
        return handle != nullptr;
    return false;
}

// Opens a library into its table of functions once (Open answers whether
// it could, else the reason); later calls answer the same.
template <typename Library, bool (*Open)(Library&, std::string&)>
const Library* LoadOnce(std::string& error) {
    static Library library;
    static std::string failure;
    static bool loaded = Open(library, failure);
    error = failure;
    return loaded ? &library : nullptr;
}
