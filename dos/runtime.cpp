// The few routines the compiler calls on its own, and the constructors of
// static objects, for the freestanding DOS build.
#include <stddef.h>
#include <stdint.h>

extern "C" {

// Copies from the lowest byte upwards, which memmove relies on for a target at or below its
// source. A zero length copies nothing.
void* memcpy(void* target, const void* source, size_t length) {
    void* d = target;
    asm volatile("cld\n\trep movsb" : "+D"(d), "+S"(source), "+c"(length) : : "memory");
    return target;
}

void* memmove(void* target, const void* source, size_t length) {
    // Copying upwards is right here even when the blocks overlap, as each byte is read before it
    // is overwritten.
    if (target <= source)
        return memcpy(target, source, length);
    uint8_t* d = static_cast<uint8_t*>(target) + length - 1;
    const uint8_t* s = static_cast<const uint8_t*>(source) + length - 1;
    // The direction flag must be clear again afterwards, because compiled code expects that.
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(length) : : "memory");
    return target;
}

void* memset(void* target, int value, size_t length) {
    void* d = target;
    asm volatile("cld\n\trep stosb" : "+D"(d), "+c"(length) : "a"(value) : "memory");
    return target;
}

int memcmp(const void* a, const void* b, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(a);
    const uint8_t* q = static_cast<const uint8_t*>(b);
    for (size_t i = 0; i < length; ++i) {
        // Bytes compare as unsigned, so 80h ranks above 7Fh.
        if (p[i] != q[i])
            return p[i] < q[i] ? -1 : 1;
    }
    return 0;
}

typedef void (*Constructor)();
extern Constructor __init_array_start[];
extern Constructor __init_array_end[];

void DosRunConstructors() {
    // Runs the table in ascending order; equal bounds mean no constructors.
    for (Constructor* c = __init_array_start; c != __init_array_end; ++c)
        (*c)();
}

} // extern "C"
