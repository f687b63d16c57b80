#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "modemlink/modem_messages.h"
#include "zvmodem.h"

namespace zvmodem {

int usageError(const std::string& message) {
    std::fprintf(stderr, "zvmodem: %s\n(zvmodem --help shows the usage)\n", message.c_str());
    return kUsage;
}

std::optional<std::string> takeOption(std::vector<std::string>& args, const std::string& name, bool& missingValue) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 >= args.size()) {
                missingValue = true;
                args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
                return std::nullopt;
            }
            std::string value = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            return value;
        }
        if (args[i].rfind(name + "=", 0) == 0) {
            std::string value = args[i].substr(name.size() + 1);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            return value;
        }
    }
    return std::nullopt;
}

bool takeFlag(std::vector<std::string>& args, const std::string& name) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

std::optional<std::string> portName(const std::string& text) {
    if (text.size() < 4 || text.size() > 6) return std::nullopt;
    if (std::strncmp(text.c_str(), "COM", 3) != 0 && std::strncmp(text.c_str(), "com", 3) != 0) return std::nullopt;
    auto number = integerIn(text.substr(3), 1, 255);
    if (!number || text[3] == '0') return std::nullopt;
    return "COM" + std::to_string(*number);
}

std::optional<MODEM_TYPE> modelCode(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int value = kFirstModemType; value <= kLastModemType; ++value) {
        MODEM_TYPE type = static_cast<MODEM_TYPE>(value);
        if (upper == registryCodeOf(type)) return type;
    }
    return std::nullopt;
}

std::optional<long> integerIn(const std::string& text, long min, long max) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != 0 || value < min || value > max) return std::nullopt;
    return value;
}

bool noneLeft(const std::vector<std::string>& args, int& exitCode) {
    if (args.empty()) return true;
    exitCode = usageError("unexpected argument \"" + args.front() + "\"");
    return false;
}

namespace {

std::string forTerminal(std::string text) {
    for (char& c : text)
        if (c == '\r') c = '\n';
    return text;
}

int exitCodeOf(int messageId) {
    switch (messageId) {
        case 11452: return kCannotOpen;
        case 11454: return kWrongModel;
        case 11455: return kCdpdRefused;
        default: return kFailed;
    }
}

}  // namespace

int failWithMessage(int messageId, const std::string& port, const CommonOptions& common) {
    std::string message = formatModemMessage(messageId, port.c_str());
    std::fprintf(stderr, "zvmodem: %s\n", forTerminal(message).c_str());
    Report report;
    report.number("error", messageId);
    report.text("message", message);
    report.print(common.json);
    return exitCodeOf(messageId);
}

int failWith(const std::string& message, const CommonOptions& common) {
    std::fprintf(stderr, "zvmodem: %s\n", message.c_str());
    Report report;
    report.number("error", 1);
    report.text("message", message);
    report.print(common.json);
    return kFailed;
}

}  // namespace zvmodem
