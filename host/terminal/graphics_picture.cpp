/*
 * Copies the simulated video memory and DAC into a picture of its own, and saves such a picture as
 * a PNG through the terminal module. Outside the two graphic modes the picture keeps size 0, which
 * SaveGraphicsShot takes as nothing to save.
 */
#include "host/terminal/graphics_picture.h"

#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "host/terminal/terminal_module.h"

#include <cstdio>

namespace {

const uint8_t Mode13 = 0x13;
const uint8_t VesaMode = 0xFF; // the BIOS mode byte while a VESA mode is on

} // namespace

bool IsGraphicsMode(uint8_t videoMode) {
    return videoMode == Mode13 || videoMode == VesaMode;
}

bool InGraphicsMode() {
    return IsGraphicsMode(SimVideoMode());
}

GraphicsPicture CurrentGraphicsPicture() {
    GraphicsPicture picture;
    if (!InGraphicsMode())
        return picture;
    bool vesa = SimVideoMode() == VesaMode;
    picture.width = vesa ? 640 : 320;
    picture.height = vesa ? 480 : 200;
    const std::vector<uint8_t>& memory = SimVideoMemory();
    // Video memory must hold at least width * height bytes, 64000 or 307200, as the copy does not
    // check its size.
    picture.pixels.assign(memory.begin(), memory.begin() + picture.width * picture.height);
    for (int i = 0; i < 256; ++i)
        SimDacEntry(static_cast<uint8_t>(i), picture.dac[3 * i], picture.dac[3 * i + 1],
                    picture.dac[3 * i + 2]);
    // A blanked screen shows black, whatever is drawn behind it meanwhile.
    if (SimScreenOff())
        for (uint8_t& component : picture.dac)
            component = 0;
    return picture;
}

std::string SaveGraphicsShot(const std::string& directory, int number, std::string& error) {
    GraphicsPicture picture = CurrentGraphicsPicture();
    if (picture.width == 0) {
        error = "no graphic mode is on";
        return "";
    }
    char name[32];
    // Three digits at least: 7 gives shot-007.png, 1000 gives shot-1000.png.
    std::snprintf(name, sizeof name, "shot-%03d.png", number);
    std::string path = (directory.empty() ? std::string(".") : directory) + "/" + name;
    // Loader and writer both get error to fill; the path is returned only once the writer has
    // answered true.
    const TerminalModule* module = LoadTerminalModule(error);
    if (module == nullptr || !module->writePngShot(path, picture.width, picture.height,
                                                   picture.pixels.data(), picture.dac, error))
        return "";
    return path;
}
