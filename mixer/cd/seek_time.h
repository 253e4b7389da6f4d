// The four seek-time keys and their "Seek Time" box.
#pragma once

enum SeekTimeChange : unsigned char {
    SeekTimeShorter, // '<': one second less, down to 1
    SeekTimeLonger,  // '>': one second more, up to 60
    SeekTimeThree,   // backslash: 3 seconds
    SeekTimeTen,     // vertical bar: 10 seconds
};

void ChangeSeekTime(SeekTimeChange change);
