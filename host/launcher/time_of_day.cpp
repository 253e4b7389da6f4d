#include "host/launcher/time_of_day.h"

#include <chrono>
#include <ctime>

namespace {

// Two decimal digits at text[at], at most most.
bool TwoDigits(const std::string& text, size_t at, int most, uint8_t& value) {
    char high = text[at], low = text[at + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9')
        return false;
    int number = (high - '0') * 10 + (low - '0');
    value = static_cast<uint8_t>(number);
    return number <= most;
}

} // namespace

bool ParseTimeOfDay(const std::string& text, MachineConfig& machine) {
    if ((text.size() != 8 && text.size() != 11) || text[2] != ':' || text[5] != ':' ||
        (text.size() == 11 && text[8] != '.'))
        return false;
    uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
    if (!TwoDigits(text, 0, 23, hour) || !TwoDigits(text, 3, 59, minute) ||
        !TwoDigits(text, 6, 59, second) ||
        (text.size() == 11 && !TwoDigits(text, 9, 99, hundredths)))
        return false;
    machine.startHour = hour;
    machine.startMinute = minute;
    machine.startSecond = second;
    machine.startHundredths = hundredths;
    return true;
}

void SetLocalTimeOfDay(MachineConfig& machine) {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return; // no time zone to be had: the machine keeps its noon
    auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    machine.startHour = static_cast<uint8_t>(local.tm_hour);
    machine.startMinute = static_cast<uint8_t>(local.tm_min);
    // A leap second reads as the second before it: the PC's clock has none.
    machine.startSecond = static_cast<uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    machine.startHundredths = static_cast<uint8_t>(sinceEpoch.count() % 1000 / 10);
}
