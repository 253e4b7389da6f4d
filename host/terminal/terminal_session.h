// The terminal as the front end borrows it: raw input, the alternate
// screen, no cursor. One start, one stop; the stop runs on every way out
// (a normal end, exit(), a signal that ends the process, a crash, an
// exception nobody caught, a sanitizer's stop) and is safe to call twice.
// SIGINT, SIGTERM and SIGHUP do not end the process: they are noted for the
// front end, which ends the run the normal way.
#pragma once

#include "host/terminal/terminal_geometry.h"

#include <chrono>
#include <string>

// Standard input and output must both be terminals. Answers false with a
// message when the terminal cannot be set up.
bool TerminalSessionStart(std::string& error);
void TerminalSessionStop();

// The terminal on standard output now: 80x25 where it does not say.
TerminalGeometry TerminalSize();
// True once after the terminal was resized, or came back from a stop
// (Ctrl+Z from outside, then fg): the screen must be drawn anew.
bool TerminalNeedsFullRedraw();

void TerminalWrite(const std::string& text);
// Waits up to timeout for input; reads what there is into bytes.
void TerminalRead(std::chrono::microseconds timeout, std::string& bytes);
// True once the terminal has hung up: no key will come any more.
bool TerminalInputClosed();
// The signal (SIGINT, SIGTERM, SIGHUP) that asked the run to end, or 0.
int TerminalEndRequest();
