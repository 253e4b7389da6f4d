/*
 * Writes the current graphic picture as a numbered PNG through the terminal module, which is asked
 * for only once there is a picture to save.
 */
#include "host/terminal/graphics_picture.h"

#include "host/terminal/terminal_module.h"

#include <cstdio>

std::string SaveGraphicsShot(const std::string& directory, int number, std::string& error) {
    GraphicsPicture picture = CurrentGraphicsPicture();
    if (picture.width == 0) {
        error = "no graphic mode is on";
        return "";
    }
    // At least three digits: 7 gives shot-007.png, 1000 gives shot-1000.png.
    char name[32];
    std::snprintf(name, sizeof name, "shot-%03d.png", number);
    // An empty directory means the current one, as in ./shot-007.png.
    std::string path = (directory.empty() ? std::string(".") : directory) + "/" + name;
    const TerminalModule* module = LoadTerminalModule(error);
    if (module == nullptr || !module->writePngShot(path, picture.width, picture.height,
                                                   picture.pixels.data(), picture.dac, error))
        return "";
    return path;
}
