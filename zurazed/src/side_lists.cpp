#include "side_lists.h"

namespace zz {

void selectListPosition(HWND list, int position) {
    int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    // An index the list does not have would clear the selection instead of keeping it.
    if (position >= 0 && position < count) SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

}  // namespace zz
