/*
 * Turns the current screen into one plain string, by its size in a graphics mode and by its
 * characters otherwise.
 */
#include "host/front_end/screen_reading.h"

std::string ReadingOfText(const MonitorText& text) {
    std::string reading;
    for (int row = 0; row < text.rows; ++row) {
        std::string line;
        for (int column = 0; column < MonitorText::Columns; ++column) {
            uint8_t c = text.At(column, row).character;
            // Code page 437's lines and blocks read as nothing a voice can say.
            line += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : ' ';
        }
        // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line goes.
        line.erase(line.find_last_not_of(' ') + 1);
        reading += line + '\n';
    }
    // Blank rows at the bottom go, those above text stay; a blank screen gives an empty string.
    reading.erase(reading.find_last_not_of('\n') + 1);
    return reading;
}

std::string ReadingOfGraphics(int width, int height) {
    return "A graphic screen of " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels.";
}

std::string CurrentScreenReading() {
    if (InGraphicsMode()) {
        GraphicsPicture picture = CurrentGraphicsPicture();
        return ReadingOfGraphics(picture.width, picture.height);
    }
    return ReadingOfText(CaptureMonitorText(BlinkPhase{}));
}
