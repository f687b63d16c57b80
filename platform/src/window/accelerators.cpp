// Accelerator tables: loaded from resources or made by hand, and their translation of keys
// into WM_COMMAND.
#include <map>
#include <mutex>
#include <vector>

#include "menus.h"
#include "window_state.h"
#include "zv/resources.h"

namespace {

std::mutex& mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::map<HACCEL, std::vector<ACCEL>>& tables() {
    static auto* t = new std::map<HACCEL, std::vector<ACCEL>>;
    return *t;
}

HACCEL newTable(std::vector<ACCEL> entries) {
    static uintptr_t next = 1;
    std::lock_guard lock(mutex());
    HACCEL h = reinterpret_cast<HACCEL>(0x7E000000 | next++);
    tables()[h] = std::move(entries);
    return h;
}

bool modifiersMatch(BYTE flags) {
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    return shift == ((flags & FSHIFT) != 0) && control == ((flags & FCONTROL) != 0) && alt == ((flags & FALT) != 0);
}

bool entryMatches(const ACCEL& a, const MSG& msg) {
    if (a.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        return msg.wParam == a.key && modifiersMatch(a.fVirt);
    }
    // A character entry matches the character message: WM_SYSCHAR when it asks for Alt.
    UINT wanted = (a.fVirt & FALT) ? WM_SYSCHAR : WM_CHAR;
    return msg.message == wanted && msg.wParam == a.key;
}

}  // namespace

HACCEL WINAPI LoadAcceleratorsA(HINSTANCE, LPCSTR name) {
    const auto* t = zv::rc::findAccelerators(name);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::vector<ACCEL> entries;
    for (size_t i = 0; i < t->entryCount; ++i)
        entries.push_back(ACCEL{t->entries[i].flags, t->entries[i].key, t->entries[i].command});
    return newTable(std::move(entries));
}

HACCEL WINAPI CreateAcceleratorTableA(LPACCEL entries, int count) {
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return newTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL table) {
    std::lock_guard lock(mutex());
    return tables().erase(table) ? TRUE : FALSE;
}

int WINAPI TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg) {
    if (!window || !msg) return 0;
    std::vector<ACCEL> entries;
    {
        std::lock_guard lock(mutex());
        auto it = tables().find(table);
        if (it == tables().end()) {
            SetLastError(ERROR_INVALID_ACCEL_HANDLE);
            return 0;
        }
        entries = it->second;
    }
    for (const auto& a : entries) {
        if (!entryMatches(a, *msg)) continue;
        // A command whose menu item is greyed is not sent, as on Win32.
        if (HMENU menu = GetMenu(window)) {
            auto flags = zv::win::findMenuCommand(menu, a.cmd);
            if (flags && (*flags & (MF_GRAYED | MF_DISABLED))) return 1;
        }
        if (!IsWindowEnabled(window)) return 1;
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
