#include "report.h"

#include <cstdio>

namespace zvmodem {

void Report::text(const std::string& key, const std::string& value) { fields_.push_back({key, value, Kind::Text}); }

void Report::number(const std::string& key, long value) {
    fields_.push_back({key, std::to_string(value), Kind::Number});
}

void Report::boolean(const std::string& key, bool value) {
    fields_.push_back({key, value ? "true" : "false", Kind::Boolean});
}

void Report::print(bool json) const {
    if (!json) {
        for (const Field& f : fields_) std::printf("%s=%s\n", f.key.c_str(), f.value.c_str());
        return;
    }
    std::string out = "{";
    for (size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (i) out += ", ";
        out += jsonString(f.key) + ": " + (f.kind == Kind::Text ? jsonString(f.value) : f.value);
    }
    out += "}\n";
    std::fputs(out.c_str(), stdout);
}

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
                if (c < 0x20 || c >= 0x7f) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\u%04x", c);
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace zvmodem
