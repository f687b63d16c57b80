#include "input_state.h"

#include <cctype>

#include "message_queue.h"

namespace zv::win {

bool isInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

uint8_t currentModifiers() { return currentQueue()->keyModifiers; }

int characterForKey(UINT vk, uint8_t modifiers) {
    bool shift = modifiers & kShift;
    bool control = modifiers & kControl;
    if (vk >= 'A' && vk <= 'Z') {
        if (control) return static_cast<int>(vk - 'A' + 1);
        return shift ? static_cast<int>(vk) : std::tolower(static_cast<int>(vk));
    }
    if (control) return 0;
    if (vk >= '0' && vk <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        return shift ? shifted[vk - '0'] : static_cast<int>(vk);
    }
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1b;
    case VK_TAB: return '\t';
    case VK_BACK: return 0x08;
    case VK_OEM_2: return shift ? '?' : '/';
    case 0xBD: return shift ? '_' : '-';  // VK_OEM_MINUS
    case 0xBE: return shift ? '>' : '.';  // VK_OEM_PERIOD
    case 0xBC: return shift ? '<' : ',';  // VK_OEM_COMMA
    case 0xBB: return shift ? '+' : '=';  // VK_OEM_PLUS
    case 0xBA: return shift ? ':' : ';';  // VK_OEM_1
    default: return 0;
    }
}

}  // namespace zv::win

using zv::win::currentModifiers;

SHORT WINAPI GetKeyState(int vk) {
    uint8_t m = currentModifiers();
    bool down = (vk == VK_SHIFT && (m & zv::win::kShift)) || (vk == VK_CONTROL && (m & zv::win::kControl)) ||
                (vk == VK_MENU && (m & zv::win::kAlt));
    return down ? static_cast<SHORT>(0x8000) : 0;
}

SHORT WINAPI GetAsyncKeyState(int vk) { return GetKeyState(vk); }

BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    uint8_t modifiers = currentModifiers();
    int ch = zv::win::characterForKey(static_cast<UINT>(msg->wParam), modifiers & ~zv::win::kAlt);
    if (!ch) return FALSE;
    UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    zv::win::QueuedMessage q;
    q.msg = *msg;
    q.msg.message = charMessage;
    q.msg.wParam = static_cast<WPARAM>(ch);
    q.modifiers = modifiers;
    // The character goes to the front, so that it follows its key at once.
    auto queue = zv::win::currentQueue();
    {
        std::lock_guard lock(queue->mutex);
        queue->posted.push_front(std::move(q));
    }
    return TRUE;
}
