// Handles of graphics objects: stock objects, brushes, and icons/bitmaps/cursors loaded from
// the program's resources or given by the system.
#pragma once

#include <optional>
#include <string>

#include "win32.h"
#include "zv/resources.h"

namespace zv::win {

struct ImageObject {
    UINT type = IMAGE_ICON;       // IMAGE_ICON, IMAGE_BITMAP, IMAGE_CURSOR
    int width = 0;
    int height = 0;
    const zv::rc::ImageResource* resource = nullptr;  // null for the system's own
    std::string systemName;       // "arrow", "wait", "information", ... for the system's own
    bool shared = false;          // LR_SHARED or system: never destroyed
};

HANDLE newImageHandle(const ImageObject& image);
std::optional<ImageObject> findImageObject(HANDLE handle);
// A short description for automation: "icon 431 149x22", "cursor wait".
std::string describeImage(HANDLE handle);

}  // namespace zv::win
