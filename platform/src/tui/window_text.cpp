#include "window_text.h"

#include <cctype>

namespace zv::tui {
namespace {

// Code page 1252 at 0x80-0x9F (0 where it has no character).
constexpr wchar_t kHighControls[32] = {L'€', 0,    L'‚', L'ƒ', L'„', L'…', L'†', L'‡', L'ˆ', L'‰', L'Š',
                                       L'‹', L'Œ', 0,    L'Ž', 0,    0,    L'‘', L'’', L'“', L'”', L'•',
                                       L'–', L'—', L'˜', L'™', L'š', L'›', L'œ', 0,    L'ž', L'Ÿ'};

wchar_t widenChar(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) return kHighControls[c - 0x80] ? kHighControls[c - 0x80] : L'?';
    if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return L' ';
    return static_cast<wchar_t>(c);
}

// Splits into paragraphs at line ends.
std::vector<std::wstring> paragraphs(const std::wstring& text) {
    std::vector<std::wstring> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            out.emplace_back();
            continue;
        }
        out.back() += c == L'\t' ? L' ' : c;
    }
    return out;
}

}  // namespace

std::wstring widen(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    for (char c : text) out += widenChar(static_cast<unsigned char>(c));
    return out;
}

Label parseLabel(const std::string& text, bool noPrefix) {
    Label label;
    if (noPrefix) {
        label.text = widen(text);
        return label;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && label.mnemonic < 0) label.mnemonic = static_cast<int>(label.text.size());
        }
        label.text += widenChar(static_cast<unsigned char>(text[i]));
    }
    return label;
}

char mnemonicOf(const std::string& text) {
    Label label = parseLabel(text);
    if (label.mnemonic < 0) return 0;
    wchar_t c = label.text[static_cast<size_t>(label.mnemonic)];
    return c < 128 ? static_cast<char>(std::tolower(static_cast<int>(c))) : 0;
}

MenuText parseMenuText(const std::string& text) {
    MenuText m;
    size_t tab = text.find('\t');
    m.label = parseLabel(text.substr(0, tab));
    if (tab != std::string::npos) m.accelerator = widen(text.substr(tab + 1));
    return m;
}

std::vector<std::wstring> wrapText(const std::wstring& text, int width) {
    std::vector<std::wstring> lines;
    if (width <= 0) return lines;
    const size_t limit = static_cast<size_t>(width);
    for (const std::wstring& para : paragraphs(text)) {
        std::wstring line;
        bool first = true;
        size_t i = 0;
        while (i < para.size()) {
            size_t blanksStart = i;
            while (i < para.size() && para[i] == L' ') ++i;
            size_t wordStart = i;
            while (i < para.size() && para[i] != L' ') ++i;
            if (i == wordStart) break;  // blanks at the end of the paragraph
            std::wstring blanks = para.substr(blanksStart, wordStart - blanksStart);
            std::wstring word = para.substr(wordStart, i - wordStart);
            if (first) {
                word = blanks + word;
                blanks.clear();
                first = false;
            }
            if (!line.empty() && line.size() + blanks.size() + word.size() > limit) {
                lines.push_back(line);
                line.clear();
            }
            if (!line.empty()) line += blanks;
            line += word;
            while (line.size() > limit) {
                lines.push_back(line.substr(0, limit));
                line.erase(0, limit);
            }
        }
        lines.push_back(line);
    }
    // A text that ends with a line end has no empty line after it.
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

std::vector<std::wstring> wrapDense(const std::wstring& text, int width) {
    std::vector<std::wstring> lines;
    if (width <= 0) return lines;
    for (const std::wstring& para : paragraphs(text)) {
        if (para.empty()) lines.emplace_back();
        for (size_t i = 0; i < para.size(); i += static_cast<size_t>(width))
            lines.push_back(para.substr(i, static_cast<size_t>(width)));
    }
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace zv::tui
