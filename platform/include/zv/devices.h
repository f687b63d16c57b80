// Devices opened as "\\.\NAME" (for example the PC-card statistics driver "\\.\VODUVAD.VXD").
// A device exists only where the emulated installation provides it; subsystems register their
// devices here.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "zv/handles.h"

namespace zv {

using DeviceOpener = std::function<std::shared_ptr<KernelObject>(DWORD access, DWORD& error)>;

// Registers a device by name (matched without regard to case).
void registerDevice(const std::string& name, DeviceOpener opener);
// Opens a registered device; nullptr and ERROR_FILE_NOT_FOUND when there is none.
std::shared_ptr<KernelObject> openDevice(const std::string& name, DWORD access, DWORD& error);

}  // namespace zv
