#include "list_items.h"

#include <algorithm>
#include <cctype>

namespace zv::win {
namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

int addItem(ListData& list, const std::string& text, bool sorted) {
    size_t at = list.items.size();
    if (sorted) {
        std::string key = lower(text);
        at = 0;
        while (at < list.items.size() && lower(list.items[at]) <= key) ++at;
    }
    return insertItem(list, static_cast<int>(at), text);
}

int insertItem(ListData& list, int index, const std::string& text) {
    if (index < 0 || static_cast<size_t>(index) > list.items.size()) index = static_cast<int>(list.items.size());
    list.items.insert(list.items.begin() + index, text);
    list.data.insert(list.data.begin() + index, 0);
    if (list.selection >= index) ++list.selection;
    return index;
}

bool deleteItem(ListData& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.items.size()) return false;
    list.items.erase(list.items.begin() + index);
    list.data.erase(list.data.begin() + index);
    if (list.selection == index)
        list.selection = -1;
    else if (list.selection > index)
        --list.selection;
    return true;
}

int findItem(const ListData& list, int start, const std::string& text, bool exact) {
    int n = static_cast<int>(list.items.size());
    if (n == 0) return -1;
    std::string key = lower(text);
    int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        std::string item = lower(list.items[static_cast<size_t>(i)]);
        if (exact ? item == key : item.compare(0, key.size(), key) == 0) return i;
    }
    return -1;
}

std::shared_ptr<ListData> listDataOf(HWND window, DWORD* style) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(window);
    if (!w) return nullptr;
    if (style) *style = w->style;
    if (!w->control) w->control = std::make_shared<ListData>();
    return controlDataLocked<ListData>(*w);
}

}  // namespace zv::win
