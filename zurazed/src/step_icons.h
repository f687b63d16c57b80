// The step bitmaps of the two test pages: pending (a black dot), in progress (a black arrow),
// passed (a green check mark) and failed (a red cross).
#pragma once

#include "win32.h"

namespace zz {

enum class StepState { Pending, InProgress, Passed, Failed };

class StepIcons {
public:
    // Loads the four bitmaps (403, 406, 404, 405).
    void load(HINSTANCE instance);
    // Deletes them.
    void release();
    // Puts the bitmap of `state` into the static control; a message, so any thread may call it.
    void set(HWND control, StepState state) const;

private:
    HBITMAP bitmaps_[4] = {};
};

}  // namespace zz
