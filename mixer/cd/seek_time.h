// The four seek-time keys and their "Seek Time" box.
#pragma once

// Answers false for a character that is not a seek-time key.
bool ChangeSeekTime(char key);
