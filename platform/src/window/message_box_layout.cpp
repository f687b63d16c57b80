#include "message_box_layout.h"

#include <algorithm>
#include <sstream>

namespace zv::win {
namespace {

const char* buttonText(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    case IDHELP: return "Help";
    case IDTRYAGAIN: return "&Try Again";
    case IDCONTINUE: return "&Continue";
    default: return "";
    }
}

LPCSTR iconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

}  // namespace

std::vector<int> messageBoxButtons(UINT type) {
    std::vector<int> ids;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: ids = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: ids = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: ids = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: ids = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: ids = {IDRETRY, IDCANCEL}; break;
    case MB_CANCELTRYCONTINUE: ids = {IDCANCEL, IDTRYAGAIN, IDCONTINUE}; break;
    default: ids = {IDOK}; break;
    }
    if (type & MB_HELP) ids.push_back(IDHELP);
    return ids;
}

MessageBoxLayout layOutMessageBox(const std::string& text, const std::string& caption, UINT type) {
    MessageBoxLayout l;
    l.caption = caption;
    l.text = text;
    // Lines of at most 60 characters, broken at blanks; "\r\n", "\n" and "\r" end a line.
    int columns = 0, rows = 0;
    {
        std::string line;
        auto flush = [&] {
            columns = std::max(columns, static_cast<int>(line.size()));
            ++rows;
            line.clear();
        };
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                flush();
                continue;
            }
            line += c;
            if (line.size() >= 60) flush();
        }
        if (!line.empty() || rows == 0) flush();
    }
    auto ids = messageBoxButtons(type);
    int defaultIndex = std::min<int>(static_cast<int>((type & MB_DEFMASK) >> 8), static_cast<int>(ids.size()) - 1);
    l.defaultId = ids[static_cast<size_t>(defaultIndex)];
    LPCSTR icon = iconOf(type);
    int iconWidth = icon ? 24 : 0;
    int textWidth = std::max(columns, 8) * 4;
    int buttonWidth = 50, gap = 6;
    int buttonsWidth = static_cast<int>(ids.size()) * (buttonWidth + gap) - gap;
    l.width = std::max(iconWidth + textWidth + 16, buttonsWidth + 16);
    int textHeight = std::max(rows, 1) * 8;
    l.height = textHeight + 8 + 14 + 12;
    l.buttonTexts.reserve(ids.size());
    for (int id : ids) l.buttonTexts.emplace_back(buttonText(id));
    if (icon)
        l.controls.push_back({"Static", nullptr, static_cast<unsigned>(reinterpret_cast<uintptr_t>(icon)), kMessageBoxIconId,
                              8, 6, 16, 16, WS_CHILD | WS_VISIBLE | SS_ICON, 0});
    l.controls.push_back({"Static", l.text.c_str(), 0, kMessageBoxTextId, 8 + iconWidth, 6, textWidth, textHeight,
                          WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP, 0});
    int x = (l.width - buttonsWidth) / 2;
    for (size_t i = 0; i < ids.size(); ++i) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                      (ids[i] == l.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        l.controls.push_back({"Button", l.buttonTexts[i].c_str(), 0, ids[i], x, textHeight + 14, buttonWidth, 14, style, 0});
        x += buttonWidth + gap;
    }
    return l;
}

}  // namespace zv::win
