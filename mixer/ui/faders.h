// The four vertical faders (master and current device) and the rows of the
// volume table.
#pragma once

#include <stdint.h>

enum class DeviceRowStyle : uint8_t {
    Highlighted, // the current device, once per pass of the key loop
    Normal,      // as the layout writes the table
    Flash,       // after a device key, in the attribute the caller set
};

// Reads the master and the current device from the chip, draws the four
// faders and highlights the current device's row.
void DrawFaders();
void DrawDeviceRow(uint8_t device, DeviceRowStyle style);
// At the cursor: the number, ": ", the name and both levels from
// the volume table, as every row of the volume table shows them.
void WriteDeviceRowFields(uint8_t device, uint8_t numberWidth);
