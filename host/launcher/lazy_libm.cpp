// The few maths functions the simulated PC uses, loaded from libm at their
// first call instead of at start-up: a command-line run loads the C
// library alone. Each forwards to libm's own function (dlsym on libm's
// handle finds libm's, not these). A function not listed here still links
// against libm as usual, which then loads at start-up again.
#include <dlfcn.h>
#include <gnu/lib-names.h> // LIBM_SO: the libm of the C library linked, which the package needs already

#include <cstdio>
#include <cstdlib>

namespace {

void* Find(const char* name) {
    static void* libm = dlopen(LIBM_SO, RTLD_NOW | RTLD_LOCAL);
    void* function = libm != nullptr ? dlsym(libm, name) : nullptr;
    if (function == nullptr) {
        std::fprintf(stderr, "cannot load %s from %s\n", name, LIBM_SO);
        std::abort();
    }
    return function;
}

// libm's function, looked up once for each slot.
template <int Slot, typename Function, typename... Args> auto Call(const char* name, Args... args) {
    static const Function real = reinterpret_cast<Function>(Find(name));
    return real(args...);
}

} // namespace

extern "C" {

double sin(double x) {
    return Call<0, double (*)(double)>("sin", x);
}
double exp(double x) {
    return Call<1, double (*)(double)>("exp", x);
}
double pow(double x, double y) {
    return Call<2, double (*)(double, double)>("pow", x, y);
}
double fmod(double x, double y) {
    return Call<3, double (*)(double, double)>("fmod", x, y);
}
long lround(double x) {
    return Call<4, long (*)(double)>("lround", x);
}
long lroundf(float x) {
    return Call<5, long (*)(float)>("lroundf", x);
}

} // extern "C"
