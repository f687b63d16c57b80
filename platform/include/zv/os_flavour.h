// The Windows flavours an installation root can emulate, and what each reports.
#pragma once

#include <optional>
#include <string_view>

#include "win32_types.h"

namespace zv {

enum class OsFlavour { Win95, Win98, WinMe, Nt4, Win2k, WinXp };

struct OsFlavourInfo {
    OsFlavour flavour;
    const char* name;          // as written in system.conf: "win95", "nt4", ...
    DWORD platformId;          // VER_PLATFORM_WIN32_WINDOWS or VER_PLATFORM_WIN32_NT
    DWORD major;
    DWORD minor;
    DWORD build;
    const char* csdVersion;    // service pack text
    const char* windowsDir;    // "C:\WINDOWS" or "C:\WINNT"
    const char* systemDir;     // "C:\WINDOWS\SYSTEM" or "C:\WINNT\system32"
    const char* infDir;        // "C:\WINDOWS\INF" or "C:\WINNT\Inf"
};

const OsFlavourInfo& flavourInfo(OsFlavour flavour);
std::optional<OsFlavour> parseOsFlavour(std::string_view name);
bool isNtFlavour(OsFlavour flavour);
// The names accepted by parseOsFlavour, separated by ", " (for messages).
const char* osFlavourNames();

}  // namespace zv
