#include "host/launcher/state_place.h"

#include "host/files/file_kind.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// Makes the folders on the way to path; false with the reason when one of
// them cannot be made or is there as something else ("/dev/null is a
// device, not a folder").
bool MakeDirectories(const std::string& path, std::string& why) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) == 0)
            continue;
        int error = errno;
        struct stat info;
        if (stat(part.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        if (lstat(part.c_str(), &info) == 0)
            why = part + " is " + FolderKindOf(info.st_mode);
        else
            why = part + ": " + std::strerror(error);
        return false;
    }
    return true;
}

// The folder a variable names, with "//", "/./" and "/.." taken out: the
// root folder, however it is spelt, is no place for the state.
bool UsableBase(const char* base, std::string& normal) {
    if (base == nullptr || base[0] != '/')
        return false;
    std::string text = base;
    std::vector<std::string> parts;
    for (size_t at = 0; at <= text.size();) {
        size_t slash = std::min(text.find('/', at), text.size());
        std::string part = text.substr(at, slash - at);
        at = slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else {
            parts.push_back(part);
        }
    }
    normal.clear();
    for (const std::string& part : parts)
        normal += "/" + part;
    // A link that leads to the root is judged by where it leads.
    char* real = realpath(normal.c_str(), nullptr);
    bool root = real != nullptr && std::strcmp(real, "/") == 0;
    std::free(real);
    return !normal.empty() && !root;
}

} // namespace

bool DefaultStatePath(std::string& path, std::string& message) {
    // Only absolute bases count: a relative one would put the state
    // wherever the run happens to start.
    std::string base;
    if (UsableBase(std::getenv("XDG_STATE_HOME"), base)) {
        path = base + "/tavlin/machine.state";
    } else if (UsableBase(std::getenv("HOME"), base)) {
        path = base + "/.local/state/tavlin/machine.state";
    } else {
        path.clear();
        message = "no machine state is kept: neither XDG_STATE_HOME nor HOME names a folder";
        return false;
    }
    return true;
}

bool MakeStateFolder(const std::string& path, std::string& message) {
    std::string why;
    if (MakeDirectories(path, why))
        return true;
    message = "cannot create the folder for " + path + ": " + why;
    return false;
}
