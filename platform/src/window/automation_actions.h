// Automation on this program's windows (the server side of zv/ui_automation.h): the work done
// in the program whose windows are driven.
#pragma once

#include <string>
#include <vector>

#include "ipc.h"
#include "win32.h"

namespace zv::win {

IpcReply automationList();
IpcReply automationTree(HWND window, bool all);
IpcReply automationClick(HWND window, int id);
IpcReply automationType(HWND window, int id, const std::string& text);
IpcReply automationSelect(HWND window, int id, const std::string& entry);
IpcReply automationMenu(HWND window, UINT command);
IpcReply automationKeys(HWND window, const std::vector<std::string>& keys);
IpcReply automationMessageBoxes();
// The text of the window (id 0) or of its visible control with the id, as one escaped word.
IpcReply automationControlText(HWND window, int id);
IpcReply automationAnswer(HWND box, const std::string& button);

// Posts key messages (with the modifiers kShift/kControl/kAlt of message_queue.h) to a window.
bool postKey(HWND window, UINT virtualKey, uint8_t modifiers);

}  // namespace zv::win
