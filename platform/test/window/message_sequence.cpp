#include "message_sequence.h"

#include <algorithm>
#include <sstream>

#include "zv/message_trace.h"

namespace zv::testing {

std::string messageName(UINT m) {
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"},
        {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"}, {WM_CLOSE, "WM_CLOSE"}, {WM_QUIT, "WM_QUIT"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NOTIFY, "WM_NOTIFY"}, {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_GETDLGCODE, "WM_GETDLGCODE"}, {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"}, {WM_INITDIALOG, "WM_INITDIALOG"}, {WM_COMMAND, "WM_COMMAND"},
        {WM_TIMER, "WM_TIMER"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"}, {WM_SETFONT, "WM_SETFONT"},
        {WM_USER + 1, "WM_USER+1"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {BM_CLICK, "BM_CLICK"}, {BM_SETCHECK, "BM_SETCHECK"}, {EM_SETSEL, "EM_SETSEL"}, {WM_NULL, "WM_NULL"},
        {WM_STYLECHANGING, "WM_STYLECHANGING"}, {WM_STYLECHANGED, "WM_STYLECHANGED"}, {BM_SETSTYLE, "BM_SETSTYLE"},
    };
    auto it = names.find(m);
    if (it != names.end()) return it->second;
    std::ostringstream out;
    out << "0x" << std::hex << m;
    return out.str();
}

MessageLog::MessageLog() {
    zv::setMessageTracer([this](const TracedMessage& m) {
        std::lock_guard lock(mutex_);
        auto it = names_.find(m.hwnd);
        if (it == names_.end() || ignored_.count(m.message)) return;
        record_.push_back({it->second, m.message, m.wParam, m.lParam, m.posted});
    });
}

MessageLog::~MessageLog() { zv::setMessageTracer(nullptr); }

void MessageLog::name(HWND window, const std::string& name) {
    std::lock_guard lock(mutex_);
    names_[window] = name;
}

void MessageLog::ignore(std::set<UINT> messages) {
    std::lock_guard lock(mutex_);
    ignored_ = std::move(messages);
}

void MessageLog::clear() {
    std::lock_guard lock(mutex_);
    record_.clear();
}

std::vector<Recorded> MessageLog::take() {
    std::lock_guard lock(mutex_);
    auto out = std::move(record_);
    record_.clear();
    return out;
}

namespace {

bool matches(const Expected& e, const Recorded& r) {
    if (e.window != r.window || e.message != r.message) return false;
    if (e.wParam && *e.wParam != r.wParam) return false;
    if (e.lParam && *e.lParam != r.lParam) return false;
    if (e.delivery == Delivery::Sent && r.posted) return false;
    if (e.delivery == Delivery::Posted && !r.posted) return false;
    return true;
}

std::string describe(const Expected& e) {
    std::ostringstream out;
    out << (e.delivery == Delivery::Posted ? "posted " : e.delivery == Delivery::Sent ? "sent   " : "any    ") << e.window
        << " " << messageName(e.message);
    if (e.wParam) out << " w=" << *e.wParam;
    if (e.lParam) out << " l=" << *e.lParam;
    if (e.optional) out << " (optional)";
    return out.str();
}

std::string describe(const Recorded& r) {
    std::ostringstream out;
    out << (r.posted ? "posted " : "sent   ") << r.window << " " << messageName(r.message) << " w=" << r.wParam
        << " l=" << r.lParam;
    return out.str();
}

}  // namespace

std::string MessageLog::compare(const std::vector<Expected>& expected) {
    auto actual = take();
    size_t a = 0;
    bool ok = true;
    for (const auto& e : expected) {
        if (a < actual.size() && matches(e, actual[a])) {
            ++a;
            continue;
        }
        if (e.optional) continue;
        ok = false;
        break;
    }
    if (ok && a == actual.size()) return "";
    std::ostringstream out;
    out << "message sequence differs\n";
    size_t rows = std::max(expected.size(), actual.size());
    for (size_t i = 0; i < rows; ++i) {
        std::string left = i < expected.size() ? describe(expected[i]) : "";
        std::string right = i < actual.size() ? describe(actual[i]) : "";
        out << (left.size() < 48 ? left + std::string(48 - left.size(), ' ') : left) << " | " << right << "\n";
    }
    return out.str();
}

}  // namespace zv::testing
