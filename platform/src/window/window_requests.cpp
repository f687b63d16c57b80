// The server side of other programs' requests on this program's windows.
#include <cstring>

#include "ipc.h"
#include "window_state.h"

namespace zv::win {
namespace {

HWND parseHandle(const std::string& word) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(word)));
}

IpcReply ok(const std::string& data = "") {
    IpcReply r;
    r.ok = true;
    r.data = data.empty() ? "" : data + "\n";
    return r;
}

IpcReply failure(const std::string& error) {
    IpcReply r;
    r.error = error;
    return r;
}

// Every handler: the window must be one of this program's.
template <class F>
RequestHandler onWindow(size_t words, F f) {
    return [words, f](const std::vector<std::string>& w) -> IpcReply {
        if (w.size() < words) return failure("bad request");
        HWND window = parseHandle(w[1]);
        if (!isLocalHandle(window) || !findWindow(window)) return failure("no such window");
        return f(window, w);
    };
}

bool registerAll() {
    registerRequestHandler("send", onWindow(5, [](HWND h, const std::vector<std::string>& w) {
        LRESULT r = SendMessageA(h, static_cast<UINT>(std::stoul(w[2])), static_cast<WPARAM>(std::stoull(w[3])),
                                 static_cast<LPARAM>(std::stoll(w[4])));
        return ok(std::to_string(r));
    }));
    registerRequestHandler("sendtext", onWindow(5, [](HWND h, const std::vector<std::string>& w) {
        std::string text = unescapeWord(w[4]);
        LRESULT r = SendMessageA(h, static_cast<UINT>(std::stoul(w[2])), static_cast<WPARAM>(std::stoull(w[3])),
                                 reinterpret_cast<LPARAM>(text.c_str()));
        return ok(std::to_string(r));
    }));
    registerRequestHandler("gettext", onWindow(2, [](HWND h, const std::vector<std::string>&) {
        std::string text(static_cast<size_t>(SendMessageA(h, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
        LRESULT n = SendMessageA(h, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max<LRESULT>(0, n)));
        return ok(escapeWord(text));
    }));
    registerRequestHandler("post", onWindow(5, [](HWND h, const std::vector<std::string>& w) {
        bool posted = PostMessageA(h, static_cast<UINT>(std::stoul(w[2])), static_cast<WPARAM>(std::stoull(w[3])),
                                   static_cast<LPARAM>(std::stoll(w[4])));
        return posted ? ok() : failure("not posted");
    }));
    registerRequestHandler("show", onWindow(3, [](HWND h, const std::vector<std::string>& w) {
        return ok(ShowWindow(h, std::stoi(w[2])) ? "1" : "0");
    }));
    registerRequestHandler("foreground", onWindow(2, [](HWND h, const std::vector<std::string>&) {
        return SetForegroundWindow(h) ? ok() : failure("not activated");
    }));
    registerRequestHandler("iswindow", onWindow(2, [](HWND, const std::vector<std::string>&) { return ok("1"); }));
    registerRequestHandler("text", onWindow(2, [](HWND h, const std::vector<std::string>&) {
        StateLock lock(stateMutex());
        return ok(escapeWord(findWindowLocked(h)->text));
    }));
    registerRequestHandler("class", onWindow(2, [](HWND h, const std::vector<std::string>&) {
        StateLock lock(stateMutex());
        return ok(escapeWord(findWindowLocked(h)->windowClass->name));
    }));
    registerRequestHandler("visible", onWindow(2, [](HWND h, const std::vector<std::string>&) {
        StateLock lock(stateMutex());
        return ok(isVisibleLocked(*findWindowLocked(h)) ? "1" : "0");
    }));
    registerRequestHandler("thread", onWindow(2, [](HWND h, const std::vector<std::string>&) {
        StateLock lock(stateMutex());
        return ok(std::to_string(findWindowLocked(h)->threadId));
    }));
    return true;
}

}  // namespace

// Called when the server starts.
void registerWindowRequests() {
    static bool done = registerAll();
    (void)done;
}

}  // namespace zv::win
