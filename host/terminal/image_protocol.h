// How the terminal takes a picture: as Unicode block symbols in colour (the
// way that works everywhere, tmux included), or as sixel, kitty or iTerm2
// images where the terminal shows them.
#pragma once

#include <chafa.h>

enum class ImageProtocol { Symbols, Sixels, Kitty, Iterm2 };

// TAVLIN_GRAPHICS=symbols|sixels|kitty|iterm2 decides when set; inside tmux
// or screen it is symbols; otherwise what chafa's terminal database knows
// of $TERM and the other variables.
ImageProtocol DetectImageProtocol();

// What chafa's terminal database knows of this terminal (the caller
// unrefs it).
ChafaTermInfo* DetectedTermInfo();
