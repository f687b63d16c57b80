// ShellExecuteA for folders: the request goes to the debug trace, and to the desktop's folder
// opener when a person sits at a desktop.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "win32.h"
#include "zv/debug_trace.h"
#include "zv/front_end.h"
#include "zv/paths.h"

extern char** environ;

#ifndef ERROR_NO_ASSOCIATION
#define ERROR_NO_ASSOCIATION 1155L
#endif

namespace {

HINSTANCE result(ULONG_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

constexpr ULONG_PTR kOpened = 42;

bool haveDesktop() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool display = (x11 && *x11) || (wayland && *wayland);
    return display && zv::frontEnd().interactive();
}

// Starts the desktop's opener for the folder without waiting for it; a helper thread reaps it.
void openOnDesktop(const std::filesystem::path& folder) {
    std::string target = folder.string();
    char opener[] = "xdg-open";
    char* argv[] = {opener, target.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) {
        zv::debugTrace("ShellExecute: xdg-open could not be started");
        return;
    }
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
}

}  // namespace

HINSTANCE WINAPI ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                               INT show) {
    (void)owner, (void)parameters, (void)directory, (void)show;
    std::string what = verb ? verb : "open";
    std::string target = file ? file : "";
    zv::debugTrace("ShellExecute: " + what + " " + target);
    if (what != "open") {
        SetLastError(ERROR_NO_ASSOCIATION);
        return result(SE_ERR_NOASSOC);
    }
    DWORD error = 0;
    auto host = zv::toHostPath(target, error);
    std::error_code ec;
    if (!host || !std::filesystem::exists(*host, ec)) {
        bool parentExists = host && std::filesystem::is_directory(host->parent_path(), ec);
        SetLastError(parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return result(parentExists ? SE_ERR_FNF : SE_ERR_PNF);
    }
    if (!std::filesystem::is_directory(*host, ec)) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return result(SE_ERR_NOASSOC);
    }
    if (haveDesktop()) openOnDesktop(*host);
    return result(kOpened);
}
