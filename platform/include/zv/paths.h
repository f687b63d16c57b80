// Windows paths on the installation's drives.
//
// "C:\WINNT\system32\Ras\rasphone.pbk" becomes <root>/dosdevices/c:/WINNT/system32/Ras/rasphone.pbk
// with every component that exists found without regard to case (an exact match wins); the
// components that do not exist yet keep the case they were given. Forward slashes are accepted
// as separators; a path without a drive is taken relative to the current directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "win32_types.h"

namespace zv {

// The host path for a Windows path, or nullopt with a Win32 error (ERROR_INVALID_DRIVE for a
// drive that is not mapped, ERROR_INVALID_NAME for an empty or malformed path).
std::optional<std::filesystem::path> toHostPath(std::string_view windowsPath, DWORD& error);
// The Windows path of a host path: on drive C: when it lies under drive_c, else on Z:.
std::string toWindowsPath(const std::filesystem::path& hostPath);
// Finds an existing entry of a directory by name without regard to case (exact match first).
std::optional<std::string> findEntryNoCase(const std::filesystem::path& dir, std::string_view name);

}  // namespace zv
