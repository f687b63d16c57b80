// The item list shared by list boxes and combo boxes: adding (sorted or not), finding by prefix
// or whole text (without regard to case), selecting.
#pragma once

#include <memory>
#include <string>

#include "controls.h"

namespace zv::win {

// The item list of a list or combo box window (made on first use; null for no window). Takes the
// state lock; `style` receives the window's style.
std::shared_ptr<ListData> listDataOf(HWND window, DWORD* style = nullptr);

// All under the state lock.
int addItem(ListData& list, const std::string& text, bool sorted);
int insertItem(ListData& list, int index, const std::string& text);
bool deleteItem(ListData& list, int index);
// Index of the first item after `start` (-1: from the top) that starts with / equals `text`.
int findItem(const ListData& list, int start, const std::string& text, bool exact);

}  // namespace zv::win
