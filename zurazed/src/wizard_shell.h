// The wizard's frame: the window class, the start-up checks and the main window, the window
// procedure and the message loop. The program's entry (zurazed_main.cpp) runs them in order.
#pragma once

#include "page_manager.h"
#include "win32.h"

namespace zz {

// Registers the main window class (named by string 11001); 0 on failure.
ATOM registerWindowClass(HINSTANCE instance);

// The start-up: refuses to run twice or beside another program of the suite, checks the
// administrator rights, creates the main window, loads the carrier lists and creates the pages.
// False when the program must end.
bool initInstance(HINSTANCE instance, int show, HWND parent, PageManager& pages);

// The main window's procedure.
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the message loop until the quit message and returns its wParam.
int runMessageLoop(HINSTANCE instance, PageManager& pages);

// Creates the six pages in their order and shows the first one.
void createPages(PageManager& pages, HWND parent, HINSTANCE instance);

}  // namespace zz
