/*
 * Encodes palette indices as an 8-bit palette PNG in a string, then hands the finished bytes to
 * ReplaceFile. That happens only after libpng has succeeded, so an encoding error leaves whatever
 * stood at the path.
 */
#include "host/terminal/png_shot.h"

#include "host/files/file_replacing.h"
#include "host/sim/display.h"

#include <png.h>

#include <csetjmp>
#include <string>

namespace {

// Bits above the sixth are dropped, so a DAC byte of 0x7F counts as 0x3F.
png_byte SixToEight(uint8_t value) {
    return static_cast<png_byte>(SimDacTo8Bit(value & 0x3F));
}

// The picture is encoded in memory and then put in place as a whole, never
// written through a link planted at the shot's name.
void Append(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// An explicit no-op is needed: given a null flush function, libpng falls back to its own, which
// treats the io pointer as a FILE.
void NoFlush(png_structp) {}

// libpng reports errors by longjmp; everything it owns is freed by the
// caller's destroy call afterwards.
bool WriteRows(png_structp png, png_infop info, std::string& encoded, int width, int height,
               const uint8_t* pixels, const png_color* palette) {
    // A longjmp lands here without running destructors, so this function keeps no local objects
    // that own memory; the string being filled belongs to the caller.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &encoded, Append, NoFlush);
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
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::string encoded;
    // A failed create call leaves info null, which skips the encoding; the destroy call below
    // copes with null in either pointer.
    bool written = info != nullptr && WriteRows(png, info, encoded, width, height, pixels, palette);
    png_destroy_write_struct(&png, &info);
    if (!written) {
        error = path + ": the PNG file could not be written";
        return false;
    }
    std::string why;
    if (ReplaceFile(path, encoded, 0666, why) != FileWrite::Done) {
        error = path + ": " + why;
        return false;
    }
    return true;
}
