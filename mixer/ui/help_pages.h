// The usage text, the hot-key and CD-key pages, and the F1 help sequence.
#pragma once

// Each writes at the cursor into the current text area, keeps the
// background and leaves the foreground at light cyan.
void WriteUsageText();
void WriteHotKeysPage();
void WriteCdKeysPage();
void ShowHelpPages();
