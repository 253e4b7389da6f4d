/*
 * Finds the terminal module's table of functions and hands the same pointer to later callers. A
 * table linked into the program is taken directly; otherwise a shared library is located relative
 * to the running executable and asked for it. The outcome is kept in function statics, so a failed
 * load is reported again, not retried.
 */
#include "host/terminal/terminal_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

// Defined where the module's code is linked into the program itself.
extern "C" const TerminalModule* TavlinTerminalModule() __attribute__((weak));

TerminalQuit::~TerminalQuit() = default;

const char* const TerminalModuleFile = "tavlin-terminal.so";

namespace {

// Where the program was started from: the module is looked for beside it
// (the build tree), then where an installation puts it.
std::string ProgramDirectory() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    // readlink adds no terminating zero, so the returned length bounds the string.
    std::string program(path, static_cast<size_t>(length));
    // The last slash stays: /opt/bin/prog gives /opt/bin/, ready for a place to be appended.
    return program.substr(0, program.rfind('/') + 1);
}

const char* const ModulePlaces[] = {"", "../lib/tavlin/modules/"};

const TerminalModule* OpenModule(std::string& error) {
    std::string directory = ProgramDirectory();
    if (directory.empty()) {
        error = "cannot find the program's own directory";
        return nullptr;
    }
    std::string tried;
    for (const char* place : ModulePlaces) {
        std::string path = directory + place + TerminalModuleFile;
        // Only a file that cannot be found moves the search on; one that fails to load ends it.
        if (access(path.c_str(), F_OK) != 0) {
            tried += (tried.empty() ? "" : ", ") + path;
            continue;
        }
        // The handle stays open on success, since the returned table lives inside the library.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            error = "cannot load " + path + ": " + (reason ? reason : "unknown error");
            return nullptr;
        }
        auto entry =
            reinterpret_cast<const TerminalModule* (*)()>(dlsym(handle, "TavlinTerminalModule"));
        if (entry == nullptr) {
            error = path + " is not the terminal module";
            return nullptr;
        }
        return entry();
    }
    error = "the terminal module is missing (looked for " + tried + ")";
    return nullptr;
}

} // namespace

const TerminalModule* LoadTerminalModule(std::string& error) {
    static const TerminalModule* module = nullptr;
    static std::string failure;
    if (module == nullptr && failure.empty()) {
        // An undefined weak function has a null address, which selects the search.
        module = TavlinTerminalModule != nullptr ? TavlinTerminalModule() : OpenModule(failure);
    }
    if (module == nullptr)
        error = failure;
    return module;
}
