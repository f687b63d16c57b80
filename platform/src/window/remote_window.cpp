// The client side of other programs' windows: each call becomes a request to the owner's
// socket. A send waits while serving messages sent to the calling thread, as a send between
// threads does, so that two programs sending to each other do not deadlock.
#include "remote_window.h"

#include <cstring>
#include <thread>

#include "ipc.h"
#include "message_queue.h"
#include "window_registry.h"
#include "window_state.h"

namespace zv::win {
namespace {

std::string handleWord(HWND h) { return std::to_string(reinterpret_cast<uintptr_t>(h)); }

// Runs the request on a helper thread and waits like a send between threads.
std::optional<IpcReply> requestWhileServing(HWND window, const std::string& line, std::optional<uint64_t> timeoutMs) {
    std::string address = socketOfProcess(processOfHandle(window));
    if (address.empty()) return std::nullopt;
    auto sent = std::make_shared<SentMessage>();
    sent->sender = currentQueue();
    auto reply = std::make_shared<std::optional<IpcReply>>();
    std::optional<int> hostTimeout;
    if (timeoutMs) hostTimeout = static_cast<int>(*timeoutMs);
    std::thread([sent, reply, address, line, hostTimeout] {
        *reply = ipcRequest(address, line, hostTimeout);
        completeSent(sent, 0);
    }).detach();
    if (!waitForCompletion(sent, timeoutMs)) return std::nullopt;
    return *reply;
}

std::optional<IpcReply> request(HWND window, const std::string& line) {
    std::string address = socketOfProcess(processOfHandle(window));
    if (address.empty()) return std::nullopt;
    return ipcRequest(address, line, 10000);
}

// Messages whose lParam is a text the receiver reads.
bool textParameter(UINT message) {
    switch (message) {
    case WM_SETTEXT:
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING:
    case EM_REPLACESEL: return true;
    default: return false;
    }
}

// System messages whose parameters point at memory that cannot cross to another program.
bool pointerParameter(UINT message) {
    switch (message) {
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_GETMINMAXINFO:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NOTIFY:
    case WM_COPYDATA:
    case WM_HELP:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_NCCALCSIZE:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case EM_GETSEL:
    case EM_GETLINE:
    case CB_GETLBTEXT:
    case LB_GETTEXT:
    case TCM_INSERTITEMA:
    case TCM_GETITEMA:
    case TCM_SETITEMA:
    case PBM_GETRANGE: return true;
    default: return false;
    }
}

}  // namespace

bool remoteSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, std::optional<uint64_t> timeoutMs) {
    std::string line;
    if (message == WM_GETTEXT) {
        line = "gettext " + handleWord(window);
    } else if (textParameter(message)) {
        const char* text = reinterpret_cast<const char*>(lParam);
        line = "sendtext " + handleWord(window) + " " + std::to_string(message) + " " + std::to_string(wParam) + " " +
               escapeWord(text ? text : "");
    } else if (pointerParameter(message)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    } else {
        line = "send " + handleWord(window) + " " + std::to_string(message) + " " + std::to_string(wParam) + " " +
               std::to_string(lParam);
    }
    auto reply = requestWhileServing(window, line, timeoutMs);
    if (!reply || !reply->ok) {
        SetLastError(reply ? ERROR_INVALID_WINDOW_HANDLE : (timeoutMs ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE));
        return false;
    }
    if (message == WM_GETTEXT) {
        std::string text = unescapeWord(reply->data.substr(0, reply->data.find('\n')));
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0) {
            result = 0;
            return true;
        }
        size_t n = std::min(text.size(), static_cast<size_t>(wParam - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
        result = static_cast<LRESULT>(n);
        return true;
    }
    result = static_cast<LRESULT>(std::stoll(reply->data.empty() ? "0" : reply->data));
    return true;
}

bool remotePost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (textParameter(message) || pointerParameter(message) || message == WM_GETTEXT) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return false;
    }
    auto reply = request(window, "post " + handleWord(window) + " " + std::to_string(message) + " " +
                                     std::to_string(wParam) + " " + std::to_string(lParam));
    if (!reply || !reply->ok) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

bool remoteShow(HWND window, int command) {
    auto reply = request(window, "show " + handleWord(window) + " " + std::to_string(command));
    return reply && reply->ok && reply->data.rfind("1", 0) == 0;
}

bool remoteSetForeground(HWND window) {
    auto reply = request(window, "foreground " + handleWord(window));
    return reply && reply->ok;
}

bool remoteIsWindow(HWND window) {
    auto reply = request(window, "iswindow " + handleWord(window));
    return reply && reply->ok;
}

bool remoteGetText(HWND window, std::string& text) {
    auto reply = request(window, "text " + handleWord(window));
    if (!reply || !reply->ok) return false;
    text = unescapeWord(reply->data.substr(0, reply->data.find('\n')));
    return true;
}

bool remoteClassName(HWND window, std::string& name) {
    auto reply = request(window, "class " + handleWord(window));
    if (!reply || !reply->ok) return false;
    name = unescapeWord(reply->data.substr(0, reply->data.find('\n')));
    return true;
}

bool remoteIsVisible(HWND window) {
    auto reply = request(window, "visible " + handleWord(window));
    return reply && reply->ok && reply->data.rfind("1", 0) == 0;
}

DWORD remoteThreadId(HWND window) {
    auto reply = request(window, "thread " + handleWord(window));
    if (!reply || !reply->ok || reply->data.empty()) return 0;
    return static_cast<DWORD>(std::stoul(reply->data));
}

}  // namespace zv::win
