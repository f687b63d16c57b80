// Automation requests from zvui (or another program) on this program's windows.
#include "automation_actions.h"
#include "window_registry.h"
#include "window_state.h"

namespace zv::win {
namespace {

IpcReply failure(const std::string& error) {
    IpcReply r;
    r.error = error;
    return r;
}

HWND parseHandle(const std::string& word) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(word))); }

// Requests naming a window of this program: "verb HANDLE args...".
template <class F>
RequestHandler onWindow(size_t minimumWords, F f) {
    return [minimumWords, f](const std::vector<std::string>& w) -> IpcReply {
        if (w.size() < minimumWords) return failure("bad request");
        HWND window = parseHandle(w[1]);
        if (!isLocalHandle(window) || !findWindow(window)) return failure("no such window");
        return f(window, w);
    };
}

bool registerAll() {
    registerRequestHandler("list", [](const std::vector<std::string>&) { return automationList(); });
    registerRequestHandler("msgboxes", [](const std::vector<std::string>&) { return automationMessageBoxes(); });
    registerRequestHandler("tree", onWindow(3, [](HWND h, const std::vector<std::string>& w) {
        return automationTree(h, w[2] == "1");
    }));
    registerRequestHandler("click", onWindow(3, [](HWND h, const std::vector<std::string>& w) {
        return automationClick(h, std::stoi(w[2]));
    }));
    registerRequestHandler("type", onWindow(4, [](HWND h, const std::vector<std::string>& w) {
        return automationType(h, std::stoi(w[2]), unescapeWord(w[3]));
    }));
    registerRequestHandler("select", onWindow(4, [](HWND h, const std::vector<std::string>& w) {
        return automationSelect(h, std::stoi(w[2]), unescapeWord(w[3]));
    }));
    registerRequestHandler("menu", onWindow(3, [](HWND h, const std::vector<std::string>& w) {
        return automationMenu(h, static_cast<UINT>(std::stoul(w[2])));
    }));
    registerRequestHandler("keys", onWindow(3, [](HWND h, const std::vector<std::string>& w) {
        std::vector<std::string> keys;
        for (size_t i = 2; i < w.size(); ++i) keys.push_back(unescapeWord(w[i]));
        return automationKeys(h, keys);
    }));
    registerRequestHandler("ctltext", onWindow(3, [](HWND h, const std::vector<std::string>& w) {
        return automationControlText(h, std::stoi(w[2]));
    }));
    registerRequestHandler("answer", onWindow(3, [](HWND h, const std::vector<std::string>& w) {
        return automationAnswer(h, w[2]);
    }));
    return true;
}

}  // namespace

void registerAutomationRequests() {
    static bool done = registerAll();
    (void)done;
}

}  // namespace zv::win
