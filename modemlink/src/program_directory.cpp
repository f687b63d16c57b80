#include "modemlink/program_directory.h"

#include <cstring>

#include "win32.h"

DWORD getProgramDirectory(HMODULE module, char* buffer, DWORD size) {
    char path[MAX_PATH + 1] = {};
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH + 1);
    // A path cut to fit would name a wrong directory: treat it as a failure.
    if (length == 0 || length > MAX_PATH) return 0;
    char* lastBackslash = std::strrchr(path, '\\');
    if (lastBackslash) lastBackslash[1] = 0;
    DWORD needed = static_cast<DWORD>(std::strlen(path)) + 1;
    if (!buffer || needed > size) return 0;
    std::memcpy(buffer, path, needed);
    return needed;
}
