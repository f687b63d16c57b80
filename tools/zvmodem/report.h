// zvmodem's output: key=value lines, or one JSON object with --json.
#pragma once

#include <string>
#include <vector>

namespace zvmodem {

class Report {
public:
    void text(const std::string& key, const std::string& value);
    void number(const std::string& key, long value);
    void boolean(const std::string& key, bool value);
    // Writes to standard output.
    void print(bool json) const;

private:
    enum class Kind { Text, Number, Boolean };
    struct Field {
        std::string key;
        std::string value;
        Kind kind;
    };
    std::vector<Field> fields_;
};

// JSON string literal of the text (quotes included).
std::string jsonString(const std::string& text);

}  // namespace zvmodem
