// Acting on this program's windows as a user would: clicks, typing, selections, menu
// commands, keys and answers to message boxes. Each action runs on the thread that owns the
// window, then waits until that thread has also handled what it posted meanwhile.
#include "automation_actions.h"

#include <atomic>
#include <cctype>
#include <functional>
#include <cstdio>
#include <chrono>
#include <map>
#include <sstream>

#include "controls.h"
#include "input_state.h"
#include "menus.h"
#include "message_box_layout.h"
#include "message_queue.h"
#include "popup_menus.h"
#include "zv/clock.h"
#include "zv/ui_automation.h"

namespace zv::win {
namespace {

IpcReply success(const std::string& data = "") {
    IpcReply r;
    r.ok = true;
    if (!data.empty()) r.data = data + "\n";
    return r;
}

IpcReply failure(const std::string& error) {
    IpcReply r;
    r.error = error;
    return r;
}

// The visible control with the id among the window's descendants (depth first, in z-order).
HWND findVisibleControl(HWND window, int id) {
    StateLock lock(stateMutex());
    std::vector<HWND> pending{window};
    while (!pending.empty()) {
        HWND h = pending.front();
        pending.erase(pending.begin());
        auto w = findWindowLocked(h);
        if (!w) continue;
        for (HWND c : w->children) {
            auto child = findWindowLocked(c);
            if (!child || !isVisibleLocked(*child)) continue;
            if (static_cast<int>(child->id) == id) return c;
            pending.push_back(c);
        }
    }
    return nullptr;
}

// A user can reach the control only when it and every window above it are enabled.
bool reachable(HWND control) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(control);
    while (w) {
        if (w->style & WS_DISABLED) return false;
        if (!w->parent) return true;
        w = findWindowLocked(w->parent);
    }
    return false;
}

std::string className(HWND h) {
    StateLock lock(stateMutex());
    auto w = findWindowLocked(h);
    return w ? w->windowClass->name : "";
}

// Waits until the thread that owns `window` has handled the messages posted so far, serving
// the messages other threads send to this one meanwhile.
void settle(HWND window) {
    auto w = findWindow(window);
    if (!w) return;
    auto reached = std::make_shared<SentMessage>();
    reached->sender = currentQueue();
    QueuedMessage marker;
    marker.marker = [reached] { completeSent(reached, 0); };
    if (!postToThread(w->threadId, std::move(marker))) return;
    // Until the thread reaches the marker, or the window is gone (a dialog that ended: its
    // thread may go on with other work without looking at its queue again).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!waitForCompletion(reached, 20)) {
        if (!findWindow(window) || std::chrono::steady_clock::now() >= deadline) return;
    }
}

// Runs a user's action on the thread that owns `window` the way input reaches it: from its
// message loop, after what is already queued. Returns once the thread has handled the action
// and what it posted meanwhile, or is waiting in a modal loop that the action opened (a
// message box) and has handled those there.
void runAsInput(HWND window, std::function<void()> action) {
    auto w = findWindow(window);
    if (!w) return;
    QueuedMessage input;
    input.marker = std::move(action);
    if (!postToThread(w->threadId, std::move(input))) return;
    settle(window);
}

void moveMouseOver(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The control to act on: the window's visible control with that id (or the window itself for id
// -1 when it has no such control).
HWND target(HWND window, int id, std::string& error) {
    HWND control = findVisibleControl(window, id);
    if (!control) {
        error = "no visible control " + std::to_string(id);
        return nullptr;
    }
    if (!reachable(control)) {
        error = "control " + std::to_string(id) + " is disabled";
        return nullptr;
    }
    return control;
}

struct KeySpec {
    UINT vk = 0;
    uint8_t modifiers = 0;
};

std::optional<KeySpec> parseKey(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    KeySpec k;
    size_t plus;
    while ((plus = text.find('+')) != std::string::npos && plus + 1 < text.size()) {
        std::string mod = text.substr(0, plus);
        if (mod == "ctrl" || mod == "control") k.modifiers |= kControl;
        else if (mod == "shift") k.modifiers |= kShift;
        else if (mod == "alt") k.modifiers |= kAlt;
        else return std::nullopt;
        text = text.substr(plus + 1);
    }
    static const std::map<std::string, UINT> names = {
        {"tab", VK_TAB},       {"enter", VK_RETURN}, {"return", VK_RETURN}, {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},
        {"space", VK_SPACE},   {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"del", VK_DELETE},  {"up", VK_UP},
        {"down", VK_DOWN},     {"left", VK_LEFT},    {"right", VK_RIGHT},   {"home", VK_HOME},     {"end", VK_END},
        {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT}, {"insert", VK_INSERT}, {"/", VK_OEM_2},      {"?", VK_OEM_2},
        {"-", 0xBD},           {".", 0xBE},          {",", 0xBC},
    };
    if (auto it = names.find(text); it != names.end()) {
        k.vk = it->second;
        if (text == "?") k.modifiers |= kShift;
        return k;
    }
    if (text.size() >= 2 && text[0] == 'f' && std::isdigit(static_cast<unsigned char>(text[1]))) {
        int n = std::stoi(text.substr(1));
        if (n < 1 || n > 12) return std::nullopt;
        k.vk = static_cast<UINT>(VK_F1 + n - 1);
        return k;
    }
    if (text.size() == 1 && std::isalnum(static_cast<unsigned char>(text[0]))) {
        k.vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(text[0])));
        return k;
    }
    return std::nullopt;
}

}  // namespace

bool postKey(HWND window, UINT vk, uint8_t modifiers) {
    auto w = findWindow(window);
    if (!w) return false;
    bool alt = modifiers & kAlt;
    QueuedMessage down;
    down.msg.hwnd = window;
    down.msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    down.msg.wParam = vk;
    down.msg.lParam = 1 | (alt ? (1 << 29) : 0);
    down.msg.time = static_cast<DWORD>(zv::clock().nowMs());
    down.modifiers = modifiers;
    QueuedMessage up = down;
    up.msg.message = alt ? WM_SYSKEYUP : WM_KEYUP;
    up.msg.lParam = static_cast<LPARAM>(1u | (alt ? (1u << 29) : 0u) | (1u << 30) | (1u << 31));
    return postToThread(w->threadId, std::move(down)) && postToThread(w->threadId, std::move(up));
}

IpcReply automationClick(HWND window, int id) {
    std::string error;
    HWND control = target(window, id, error);
    if (!control) return failure(error);
    std::string cls = className(control);
    runAsInput(control, [control, cls] {
        moveMouseOver(control);
        if (sameName(cls, "Button")) {
            SendMessageA(control, BM_CLICK, 0, 0);
        } else {
            SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            SendMessageA(control, WM_LBUTTONUP, 0, 0);
        }
    });
    return success();
}

IpcReply automationType(HWND window, int id, const std::string& text) {
    std::string error;
    HWND control = target(window, id, error);
    if (!control) return failure(error);
    if (!sameName(className(control), "Edit")) return failure("control " + std::to_string(id) + " is not an edit field");
    if (GetWindowLongA(control, GWL_STYLE) & ES_READONLY) return failure("control " + std::to_string(id) + " is read-only");
    runAsInput(control, [control, text] {
        moveMouseOver(control);
        SetFocus(control);
        SendMessageA(control, EM_SETSEL, 0, -1);
        if (text.empty()) SendMessageA(control, WM_CHAR, '\b', 0);
        for (char c : text) SendMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 0);
    });
    return success();
}

IpcReply automationSelect(HWND window, int id, const std::string& entry) {
    std::string error;
    HWND control = target(window, id, error);
    if (!control) return failure(error);
    std::string cls = className(control);
    std::vector<std::string> items;
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(control);
        if (auto l = controlDataLocked<ListData>(*w)) items = l->items;
        if (auto t = controlDataLocked<TabData>(*w))
            for (auto& i : t->items) items.push_back(i.text);
    }
    int index = -1;
    if (!entry.empty() && entry[0] == '#') {
        index = std::stoi(entry.substr(1));
        if (index < 0 || static_cast<size_t>(index) >= items.size()) return failure("no entry " + entry);
    } else {
        for (size_t i = 0; i < items.size() && index < 0; ++i)
            if (items[i] == entry) index = static_cast<int>(i);
        for (size_t i = 0; i < items.size() && index < 0; ++i)
            if (sameName(items[i], entry)) index = static_cast<int>(i);
    }
    if (index < 0) return failure("no entry \"" + entry + "\" in control " + std::to_string(id));
    auto refused = std::make_shared<std::atomic<bool>>(false);
    runAsInput(control, [control, cls, index, refused] {
        moveMouseOver(control);
        if (sameName(cls, WC_TABCONTROLA)) {
            *refused = !selectTabByUser(control, index);
            return;
        }
        SetFocus(control);
        if (sameName(cls, "ComboBox")) {
            if (SendMessageA(control, CB_GETCURSEL, 0, 0) != index) {
                SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
                notifyParent(control, CBN_SELCHANGE);
            }
        } else if (sameName(cls, "ListBox")) {
            if (SendMessageA(control, LB_GETCURSEL, 0, 0) != index) {
                SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
                if (GetWindowLongA(control, GWL_STYLE) & LBS_NOTIFY) notifyParent(control, LBN_SELCHANGE);
            }
        }
    });
    if (*refused) return failure("the program kept the current tab");
    return success();
}

IpcReply automationMenu(HWND window, UINT command) {
    if (choosePopupCommand(window, command)) {
        settle(window);
        return success();
    }
    HMENU menu = GetMenu(window);
    if (menu) {
        auto flags = findMenuCommand(menu, command);
        if (!flags) return failure("the menu has no command " + std::to_string(command));
        if (*flags & (MF_GRAYED | MF_DISABLED)) return failure("menu command " + std::to_string(command) + " is greyed");
        if (!reachable(window)) return failure("the window is disabled");
        SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    }
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    settle(window);
    return success();
}

IpcReply automationKeys(HWND window, const std::vector<std::string>& keys) {
    std::vector<KeySpec> parsed;
    for (const auto& k : keys) {
        auto parsedKey = parseKey(k);
        if (!parsedKey) return failure("unknown key \"" + k + "\"");
        parsed.push_back(*parsedKey);
    }
    // Keys go to the focus window when it is in this window, as the keyboard's would.
    HWND focus = GetFocus();
    HWND to = focus && (focus == window || IsChild(window, focus)) ? focus : window;
    for (const auto& k : parsed) {
        if (!postKey(to, k.vk, k.modifiers)) return failure("the window is gone");
        settle(to);
        HWND now = GetFocus();
        if (now && (now == window || IsChild(window, now))) to = now;
    }
    return success();
}

IpcReply automationControlText(HWND window, int id) {
    HWND control = id == 0 ? window : findVisibleControl(window, id);
    if (!control) return failure("no visible control " + std::to_string(id));
    StateLock lock(stateMutex());
    auto w = findWindowLocked(control);
    if (!w) return failure("no such window");
    return success(escapeWord(w->text));
}

IpcReply automationMessageBoxes() {
    std::ostringstream o;
    o << "[";
    bool first = true;
    std::vector<WindowPtr> boxes;
    {
        StateLock lock(stateMutex());
        for (auto& w : allWindowsLocked())
            if (w->isMessageBox && !w->destroying) boxes.push_back(w);
    }
    for (auto& box : boxes) {
        char text[4096] = "";
        if (HWND label = GetDlgItem(box->handle, kMessageBoxTextId)) {
            StateLock lock(stateMutex());
            auto l = findWindowLocked(label);
            if (l) std::snprintf(text, sizeof text, "%s", l->text.c_str());
        }
        o << (first ? "\n" : ",\n") << "  {\"handle\": " << zv::automation::jsonString(zv::automation::handleText(box->handle))
          << ", \"process\": " << GetCurrentProcessId() << ", \"caption\": " << zv::automation::jsonString(box->text)
          << ", \"text\": " << zv::automation::jsonString(text) << ", \"buttons\": [";
        auto ids = messageBoxButtons(box->messageBoxType);
        for (size_t i = 0; i < ids.size(); ++i) {
            static const std::map<int, const char*> names = {{IDOK, "ok"},         {IDCANCEL, "cancel"}, {IDABORT, "abort"},
                                                             {IDRETRY, "retry"},   {IDIGNORE, "ignore"}, {IDYES, "yes"},
                                                             {IDNO, "no"},         {IDHELP, "help"},     {IDTRYAGAIN, "tryagain"},
                                                             {IDCONTINUE, "continue"}};
            o << (i ? ", " : "") << "\"" << names.at(ids[i]) << "\"";
        }
        o << "]}";
        first = false;
    }
    o << (first ? "]" : "\n]");
    return success(o.str());
}

IpcReply automationAnswer(HWND box, const std::string& button) {
    static const std::map<std::string, int> ids = {{"ok", IDOK},       {"cancel", IDCANCEL}, {"abort", IDABORT},
                                                   {"retry", IDRETRY}, {"ignore", IDIGNORE}, {"yes", IDYES},
                                                   {"no", IDNO},       {"help", IDHELP},     {"tryagain", IDTRYAGAIN},
                                                   {"continue", IDCONTINUE}};
    auto it = ids.find(button);
    if (it == ids.end()) return failure("unknown button \"" + button + "\"");
    {
        StateLock lock(stateMutex());
        auto w = findWindowLocked(box);
        if (!w || !w->isMessageBox) return failure("no such message box");
    }
    if (!GetDlgItem(box, it->second)) return failure("the message box has no " + button + " button");
    return automationClick(box, it->second);
}

}  // namespace zv::win
