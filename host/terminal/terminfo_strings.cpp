/*
 * Looks up the terminal's control strings in terminfo; every lookup answers empty until a load has
 * succeeded.
 */
#include "host/terminal/terminfo_strings.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace {
bool loaded = false;
}

bool LoadTerminfo() {
    int status = 0;
    loaded = setupterm(nullptr, STDOUT_FILENO, &status) == OK;
    return loaded;
}

std::string TerminfoString(const char* capability) {
    if (!loaded)
        return "";
    const char* value = tigetstr(const_cast<char*>(capability));
    // tigetstr answers -1 for a name that is no string capability, null for one the entry lacks.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1))
        return "";
    std::string text = value;
    for (size_t start; (start = text.find("$<")) != std::string::npos;) {
        size_t end = text.find('>', start);
        text.erase(start, end == std::string::npos ? std::string::npos : end - start + 1);
    }
    return text;
}
