// A colour as the front ends show it: 8-bit components.
#pragma once

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};
