// The screen as text for those who do not see it (a screen reader reads
// the page's mirror of it): the text cells as lines, box and block
// characters as spaces, a graphic screen named by its size.
#pragma once

#include "host/front_end/monitor_model.h"

#include <string>

std::string ReadingOfText(const MonitorText& text);
std::string ReadingOfGraphics(int width, int height);
// The screen as it stands.
std::string CurrentScreenReading();
