#include "host/terminal/png_shot.h"

#include "host/sim/sim.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

png_byte SixToEight(uint8_t value) {
    return static_cast<png_byte>(SimDacTo8Bit(value & 0x3F));
}

// libpng reports errors by longjmp; everything it owns is freed by the
// caller's destroy call afterwards.
bool WriteRows(png_structp png, png_infop info, std::FILE* file, int width, int height,
               const uint8_t* pixels, const png_color* palette) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels + static_cast<size_t>(y) * static_cast<size_t>(width));
    png_write_end(png, info);
    return true;
}

} // namespace

bool WritePngShot(const std::string& path, int width, int height, const uint8_t* pixels,
                  const uint8_t* dac, std::string& error) {
    png_color palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = png_color{SixToEight(dac[3 * i]), SixToEight(dac[3 * i + 1]),
                               SixToEight(dac[3 * i + 2])};
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = info != nullptr && WriteRows(png, info, file, width, height, pixels, palette);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0)
        written = false;
    if (!written) {
        error = path + ": the PNG file could not be written";
        std::remove(path.c_str());
    }
    return written;
}
