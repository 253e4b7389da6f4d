// The few maths functions the simulated PC uses, loaded from libm at their
// first call instead of at start-up: a command-line run loads the C
// library alone. Each forwards to libm's own function (dlsym on libm's
// handle finds libm's, not these). A function not listed here still links
// against libm as usual, which then loads at start-up again.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

void* Find(const char* name) {
    static void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    void* function = libm != nullptr ? dlsym(libm, name) : nullptr;
    if (function == nullptr) {
        std::fprintf(stderr, "cannot load %s from libm.so.6\n", name);
        std::abort();
    }
    return function;
}

template <typename Function> Function Load(const char* name) {
    return reinterpret_cast<Function>(Find(name));
}

} // namespace

extern "C" {

double sin(double x) {
    static auto real = Load<double (*)(double)>("sin");
    return real(x);
}

double exp(double x) {
    static auto real = Load<double (*)(double)>("exp");
    return real(x);
}

double pow(double x, double y) {
    static auto real = Load<double (*)(double, double)>("pow");
    return real(x, y);
}

double fmod(double x, double y) {
    static auto real = Load<double (*)(double, double)>("fmod");
    return real(x, y);
}

long lround(double x) {
    static auto real = Load<long (*)(double)>("lround");
    return real(x);
}

long lroundf(float x) {
    static auto real = Load<long (*)(float)>("lroundf");
    return real(x);
}

} // extern "C"
