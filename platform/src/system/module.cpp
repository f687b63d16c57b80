// The running program's own file, current directory, environment and command line.
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "win32_errors.h"
#include "win32_system.h"
#include "zv/paths.h"

namespace {

// Copies with the GetModuleFileName rule: a result that does not fit is cut (and terminated
// on the NT platform) and the error is ERROR_INSUFFICIENT_BUFFER.
DWORD copyTruncating(const std::string& text, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (text.size() + 1 <= size) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return static_cast<DWORD>(text.size());
    }
    std::memcpy(buffer, text.data(), size - 1);
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

std::string selfPath() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    return std::string(path, static_cast<size_t>(n));
}

}  // namespace

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    // The program's own module is named by null and by its instance handle alike.
    if (module && module != GetModuleHandleA(nullptr)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::string host = selfPath();
    if (host.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    return copyTruncating(zv::toWindowsPath(host), buffer, size);
}

HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
    if (!name) return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x400000));
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    std::error_code ec;
    std::string dir = zv::toWindowsPath(std::filesystem::current_path(ec));
    if (ec) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    if (!buffer || size < dir.size() + 1) return static_cast<DWORD>(dir.size() + 1);
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return static_cast<DWORD>(dir.size());
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR path) {
    DWORD error = 0;
    auto host = zv::toHostPath(path ? path : "", error);
    if (!host) {
        SetLastError(error);
        return FALSE;
    }
    std::error_code ec;
    std::filesystem::current_path(*host, ec);
    if (ec) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
    const char* value = name ? std::getenv(name) : nullptr;
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    DWORD length = static_cast<DWORD>(std::strlen(value));
    if (!buffer || size < length + 1) return length + 1;
    std::memcpy(buffer, value, length + 1);
    return length;
}

LPSTR WINAPI GetCommandLineA() {
    static std::string line = [] {
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string out;
        size_t start = 0;
        bool first = true;
        while (start < raw.size()) {
            size_t end = raw.find('\0', start);
            if (end == std::string::npos) end = raw.size();
            std::string arg = raw.substr(start, end - start);
            if (!first) out += ' ';
            if (arg.find(' ') != std::string::npos) arg = "\"" + arg + "\"";
            out += arg;
            first = false;
            start = end + 1;
        }
        return out;
    }();
    return line.data();
}
