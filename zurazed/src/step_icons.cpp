#include "step_icons.h"

#include "zurazed_ids.h"

namespace zz {

namespace {
constexpr WORD kBitmapIds[] = {kBitmapPending, kBitmapInProgress, kBitmapPassed, kBitmapFailed};
}

void StepIcons::load(HINSTANCE instance) {
    for (int i = 0; i < 4; ++i) bitmaps_[i] = LoadBitmapA(instance, MAKEINTRESOURCEA(kBitmapIds[i]));
}

void StepIcons::release() {
    for (HBITMAP& bitmap : bitmaps_) {
        if (bitmap) DeleteObject(bitmap);
        bitmap = nullptr;
    }
}

void StepIcons::set(HWND control, StepState state) const {
    SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmaps_[static_cast<int>(state)]));
}

}  // namespace zz
