#include "zvui_commands.h"

#include <chrono>
#include <iostream>
#include <regex>
#include <thread>

#include "zv/ui_automation.h"

namespace zvui {
namespace {

using Clock = std::chrono::steady_clock;

int report(const zv::automation::Result& r) {
    if (!r.ok) {
        std::cerr << "zvui: " << r.error << "\n";
        return 1;
    }
    if (!r.json.empty()) std::cout << r.json << "\n";
    return 0;
}

bool parseNumber(const std::string& text, long& value) {
    try {
        size_t used = 0;
        value = std::stol(text, &used, 0);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

int badNumber(const std::string& what, const std::string& text) {
    std::cerr << "zvui: " << what << " must be a number, not \"" << text << "\"\n";
    return 2;
}

}  // namespace

int list() { return report(zv::automation::list()); }

int tree(const std::string& window, bool all) { return report(zv::automation::tree(window, all)); }

int click(const std::string& window, const std::string& id) {
    long n;
    if (!parseNumber(id, n)) return badNumber("ID", id);
    return report(zv::automation::click(window, static_cast<int>(n)));
}

int type(const std::string& window, const std::string& id, const std::string& text) {
    long n;
    if (!parseNumber(id, n)) return badNumber("ID", id);
    return report(zv::automation::typeText(window, static_cast<int>(n), text));
}

int select(const std::string& window, const std::string& id, const std::string& entry) {
    long n;
    if (!parseNumber(id, n)) return badNumber("ID", id);
    return report(zv::automation::select(window, static_cast<int>(n), entry));
}

int menu(const std::string& window, const std::string& command) {
    long n;
    if (!parseNumber(command, n)) return badNumber("COMMAND-ID", command);
    return report(zv::automation::menu(window, static_cast<UINT>(n)));
}

int key(const std::string& window, const std::vector<std::string>& keys) {
    // "ctrl+c tab" in one argument is two keys.
    std::vector<std::string> split;
    for (const auto& k : keys) {
        size_t start = 0;
        while (start < k.size()) {
            size_t end = k.find(' ', start);
            if (end == std::string::npos) end = k.size();
            if (end > start) split.push_back(k.substr(start, end - start));
            start = end + 1;
        }
    }
    return report(zv::automation::keys(window, split));
}

int wait(const std::string& window, const std::string& id, const std::string& pattern, double timeoutSeconds) {
    long n = 0;
    if (!id.empty() && !parseNumber(id, n)) return badNumber("ID", id);
    std::regex re;
    try {
        re = std::regex(pattern);
    } catch (const std::regex_error&) {
        std::cerr << "zvui: not a regular expression: " << pattern << "\n";
        return 2;
    }
    auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(timeoutSeconds * 1000));
    std::string last, error;
    for (;;) {
        auto text = zv::automation::textOf(window, static_cast<int>(n), error);
        if (text) {
            last = *text;
            if (std::regex_search(last, re)) {
                std::cout << "{\"window\": " << zv::automation::jsonString(window) << ", \"id\": " << n
                          << ", \"text\": " << zv::automation::jsonString(last) << "}\n";
                return 0;
            }
        }
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::cerr << "zvui: timed out waiting for " << window << (id.empty() ? "" : " " + id) << " to match \"" << pattern
              << "\"" << (error.empty() ? " (text: \"" + last + "\")" : " (" + error + ")") << "\n";
    return 1;
}

int msgbox(const std::string& answer, double waitSeconds) {
    auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(waitSeconds * 1000));
    std::string boxes;
    for (;;) {
        auto r = zv::automation::messageBoxes();
        if (!r.ok) return report(r);
        boxes = r.json;
        if (boxes != "[]" || Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (boxes == "[]") {
        if (answer.empty() && waitSeconds <= 0) {
            std::cout << "[]\n";
            return 0;
        }
        std::cerr << "zvui: no message box is open\n";
        return 1;
    }
    if (!answer.empty()) {
        size_t at = boxes.find("\"handle\": \"");
        HWND box = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(boxes.substr(at + 11), nullptr, 16)));
        auto r = zv::automation::answerMessageBox(box, answer);
        if (!r.ok) return report(r);
    }
    std::cout << boxes << "\n";
    return 0;
}

}  // namespace zvui
