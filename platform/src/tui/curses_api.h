// ncurses with its wide-character functions. Only the files that talk to the terminal include
// it: its macros (erase, clear, move, timeout, OK, ERR ...) stay out of the rest of the layer.
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
