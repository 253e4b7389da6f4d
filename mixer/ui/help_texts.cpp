// The fixed texts of the help pages.
#include "mixer/ui/help_texts.h"

// Sixteen lines to match HotKeysLineCount: an extra one does not compile, and a missing one would
// leave a null pointer at the end. screen_layout.cpp shows this page in an area of 16 rows
// (28..43) and 67 columns (8..74), so a seventeenth line or a wrapped one would push the first off
// the top.
const char* const HotKeysLines[HotKeysLineCount] = {
    "   Up/Down Arrow, +/-         Current Volume Up/Down",
    "   Home/End, PgUp/PgDn        Left, Right Up/Down",
    "   Left/Right Arrow           Actual Volume Balance",
    "   Insert, Delete             Max/Min Current Volume",
    "   1..6, Tab, Space, Enter    Change Current Device",
    "   a/z s/x d/c f/v g/b h/n    Specific Volume Up/Down",
    "   F2/F3/F4                   Sets ADC Source [MIC-1/CD/Ln-in]",
    "   F5/Sh+F5                   Change SB16 Input",
    "   F6/Sh+F6                   Change SB16 Output",
    "   F7/Sh+F7                   Graphic Oscilloscope/dB Meter",
    "   F8/Sh+F8                   Decrease Gama 10% (20%)",
    "   F9                         Crazy Mode (dB Gama, kb Diods)",
    "   F10                        ScreenSaver [ON/OFF]",
    "   Sh+F10                     Monitor Off (Power Management)",
    "   Alt+F                      Change ix $0C",
    "   Alt+R                      Reset Your SoundCard",
};

// These lines describe the rows of key_dispatch.cpp but are not built from them, so a changed
// command has to be changed here by hand. Sh + 1 .. 7 are the rows '!' to '&' there; Sh + 0, 9, 8
// are ')', '(' and '*'. The doubled backslash prints as one.
const char* const CdKeysLines[CdKeysLineCount] = {
    "  P, ^P                     Play CD from 1st Track",
    "   ^S                       Stop CD",
    "   ^R                       Resume Playing",
    " ^Left Arrow                Backward (Review)",
    " ^Right Arrow               Forward (Cue)",
    "    ,                       Previous Track (2.95)",
    "    .                       Next Track (2.95)",
    "   ^O                       Open CD-ROM Drive Door",
    "   ^L                       Close CD-ROM Drive Door",
    "  Q, ^Q                     CD Audio Info ON/OFF",
    "   ^A                       AB Repeat Position A",
    "   ^B                       AB Repeat Position B",
    " BackSpace/^BckSp           AB Repeat /Repeat All On, Off",
    " Sh + 1 .. 7                CDA Seek to Disktime 10:00 .. 70:00",
    " Sh + 0, 9, 8               CDA Seek Forward +1, +2, +5 min",
    " <  >  (Sh+,/Sh+.)          Set Forward, Backward Seek Time (-/+ 1 sec)",
    "   \\ |                      Set Seek Time to 3 or 10 sec",
};
