// The client side of automation: finds the program that owns a window and asks it, over its
// socket, or directly when the window is this process's own.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <thread>

#include "automation_actions.h"
#include "window_registry.h"
#include "window_state.h"
#include "zv/ui_automation.h"

namespace zv::automation {
namespace {

using namespace zv::win;

Result fromReply(const std::optional<IpcReply>& reply) {
    Result r;
    if (!reply) {
        r.error = "the program does not answer";
        return r;
    }
    r.ok = reply->ok;
    r.error = reply->error;
    r.json = reply->data;
    while (!r.json.empty() && r.json.back() == '\n') r.json.pop_back();
    return r;
}

// Sends a request to the program that owns `window` (handled here when it is this process).
Result ask(HWND window, const std::vector<std::string>& words) {
    if (isLocalHandle(window)) {
        registerWindowRequests();
        registerAutomationRequests();
        std::string line;
        for (const auto& w : words) line += (line.empty() ? "" : " ") + w;
        // The same handlers as for other programs, without the socket.
        return fromReply(localRequest(words));
    }
    std::string address = socketOfProcess(processOfHandle(window));
    if (address.empty()) {
        Result r;
        r.error = "the program of the window has ended";
        return r;
    }
    std::string line;
    for (const auto& w : words) line += (line.empty() ? "" : " ") + w;
    return fromReply(ipcRequest(address, line, 30000));
}

std::string number(HWND h) { return std::to_string(reinterpret_cast<uintptr_t>(h)); }

// An action that may end the program (a click on Cancel, Escape, File Exit, the answer to its last
// message box): the program can end before its reply leaves. The action was taken when the
// window is gone.
Result act(HWND window, const std::vector<std::string>& words) {
    Result r = ask(window, words);
    if (r.ok || r.error != "the program does not answer") return r;
    for (int i = 0; i < 200 && IsWindow(window); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!IsWindow(window)) {
        r.ok = true;
        r.error.clear();
    }
    return r;
}

Result withWindow(const std::string& selector, const std::function<Result(const WindowInfo&)>& f) {
    std::string error;
    auto w = resolveWindow(selector, error);
    if (!w) {
        Result r;
        r.error = error;
        return r;
    }
    return f(*w);
}

std::vector<DWORD> processes() {
    std::vector<DWORD> out;
    for (const auto& w : listWindows())
        if (std::find(out.begin(), out.end(), w.process) == out.end()) out.push_back(w.process);
    return out;
}

// Joins the JSON arrays that every program answered.
Result gather(const std::string& verb) {
    std::string items;
    for (DWORD pid : processes()) {
        Result r;
        if (pid == static_cast<DWORD>(::getpid())) {
            r = fromReply(localRequest({verb}));
        } else {
            r = fromReply(ipcRequest(socketOfProcess(pid), verb, 30000));
        }
        if (!r.ok) continue;
        std::string inner = r.json;
        size_t a = inner.find('['), b = inner.rfind(']');
        if (a == std::string::npos || b == std::string::npos) continue;
        inner = inner.substr(a + 1, b - a - 1);
        while (!inner.empty() && (inner.back() == '\n' || inner.back() == ' ')) inner.pop_back();
        while (!inner.empty() && (inner.front() == '\n' || inner.front() == ' ')) inner.erase(0, 1);
        if (inner.empty()) continue;
        items += (items.empty() ? "\n  " : ",\n  ") + inner;
    }
    Result r;
    r.ok = true;
    r.json = items.empty() ? "[]" : "[" + items + "\n]";
    return r;
}

}  // namespace

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string handleText(HWND window) {
    std::ostringstream o;
    o << "0x" << std::hex << reinterpret_cast<uintptr_t>(window);
    return o.str();
}

std::vector<WindowInfo> listWindows() {
    std::vector<WindowInfo> out;
    {
        StateLock lock(stateMutex());
        for (HWND h : topLevelOrderLocked()) {
            auto w = findWindowLocked(h);
            if (!w || w->destroying) continue;
            out.push_back({h, static_cast<DWORD>(::getpid()), w->windowClass->name, w->text, (w->style & WS_VISIBLE) != 0});
        }
    }
    for (const auto& r : otherProgramsWindows()) out.push_back({r.handle, r.pid, r.className, r.title, r.visible});
    return out;
}

std::optional<WindowInfo> resolveWindow(const std::string& selector, std::string& error) {
    auto windows = listWindows();
    auto pick = [&](auto predicate) -> std::optional<WindowInfo> {
        // A visible window is preferred to a hidden one of the same name.
        for (const auto& w : windows)
            if (predicate(w) && w.visible) return w;
        for (const auto& w : windows)
            if (predicate(w)) return w;
        return std::nullopt;
    };
    std::optional<WindowInfo> found;
    if (selector.rfind("class:", 0) == 0) {
        std::string name = selector.substr(6);
        found = pick([&](const WindowInfo& w) { return sameName(w.className, name); });
    } else if (selector.rfind("title:", 0) == 0) {
        std::string title = selector.substr(6);
        found = pick([&](const WindowInfo& w) { return w.title == title; });
    } else {
        uintptr_t value = 0;
        try {
            value = static_cast<uintptr_t>(std::stoull(selector, nullptr, 0));
        } catch (...) {
            error = "WINDOW is class:NAME, title:TEXT or a handle, not \"" + selector + "\"";
            return std::nullopt;
        }
        HWND h = reinterpret_cast<HWND>(value);
        for (const auto& w : windows)
            if (w.handle == h) found = w;
        if (!found && IsWindow(h)) {
            WindowInfo w;
            w.handle = h;
            w.process = processOfHandle(h);
            found = w;
        }
    }
    if (!found) error = "no window " + selector;
    return found;
}

Result list() { return gather("list"); }
Result messageBoxes() { return gather("msgboxes"); }

Result tree(const std::string& window, bool all) {
    return withWindow(window, [&](const WindowInfo& w) { return ask(w.handle, {"tree", number(w.handle), all ? "1" : "0"}); });
}

Result click(const std::string& window, int id) {
    return withWindow(window, [&](const WindowInfo& w) { return act(w.handle, {"click", number(w.handle), std::to_string(id)}); });
}

Result typeText(const std::string& window, int id, const std::string& text) {
    return withWindow(window, [&](const WindowInfo& w) {
        return ask(w.handle, {"type", number(w.handle), std::to_string(id), escapeWord(text)});
    });
}

Result select(const std::string& window, int id, const std::string& entry) {
    return withWindow(window, [&](const WindowInfo& w) {
        return ask(w.handle, {"select", number(w.handle), std::to_string(id), escapeWord(entry)});
    });
}

Result menu(const std::string& window, UINT command) {
    return withWindow(window, [&](const WindowInfo& w) { return act(w.handle, {"menu", number(w.handle), std::to_string(command)}); });
}

Result keys(const std::string& window, const std::vector<std::string>& keys) {
    return withWindow(window, [&](const WindowInfo& w) {
        std::vector<std::string> words{"keys", number(w.handle)};
        for (const auto& k : keys) words.push_back(escapeWord(k));
        return act(w.handle, words);
    });
}

std::optional<std::string> textOf(const std::string& window, int id, std::string& error) {
    Result r = withWindow(window, [&](const WindowInfo& w) {
        return ask(w.handle, {"ctltext", number(w.handle), std::to_string(id)});
    });
    if (!r.ok) {
        error = r.error;
        return std::nullopt;
    }
    return unescapeWord(r.json);
}

Result answerMessageBox(HWND box, const std::string& button) {
    return act(box, {"answer", number(box), button});
}

}  // namespace zv::automation
