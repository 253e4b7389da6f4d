// The console: cursor, text attribute and console window over the colour
// text buffer, written the way the PC's direct-video console writes, plus
// the keyboard, delay and tone services both programs use.
//
// Positions are 1-based. The cursor is relative to the console window; the
// window is given in whole-screen coordinates, inclusive.
#pragma once

#include <stdint.h>

struct ConsoleWindow {
    uint8_t left;
    uint8_t top;
    uint8_t right;
    uint8_t bottom;
};

// Takes the screen as the BIOS has it: mode, rows, cursor; window = screen.
void ConsoleInit();

// Output at the cursor. CR goes to column 1, LF to the next row, BS one
// column back, BEL beeps; other characters are written as they are.
void ConsoleWriteChar(char character);
void ConsoleWrite(const char* text);
// A whole number right-aligned in width columns (wider when it needs it).
void ConsoleWriteNumber(int32_t value, uint8_t width);
void ConsoleWriteLine(); // column 1 of the next row, scrolling when needed

void GotoXY(uint8_t column, uint8_t row); // outside the window: ignored
uint8_t WhereX();
uint8_t WhereY();
void ClearWindow(); // blanks in the text attribute, cursor to (1, 1)

void SetConsoleWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
ConsoleWindow GetConsoleWindow();

uint8_t TextAttribute();
void SetTextAttribute(uint8_t attribute);
void SetForeground(uint8_t colour); // background kept
void SetBackground(uint8_t colour); // foreground kept

// Colour text mode with 25, 28, 43 or 50 rows; remembered with its rows.
void SetTextMode(uint8_t rows);
uint8_t ScreenRows();

bool KeyPressed();
// An extended key reads as 0, then its scan code on the next call.
char ReadKey();

void Delay(uint16_t milliseconds);
void Sound(uint16_t frequency);
void NoSound();
