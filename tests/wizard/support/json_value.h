// A small JSON reader for the automation's answers (window lists and control trees).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wiztest {

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    bool has(const std::string& key) const { return members.count(key) != 0; }
    // The member, or a null value when there is none.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](size_t index) const { return items.at(index); }
    int asInt() const { return static_cast<int>(number); }
    bool asBool() const { return boolean; }
    const std::string& asString() const { return text; }
};

// nullopt when the text is not valid JSON.
std::optional<JsonValue> parseJson(const std::string& text);

}  // namespace wiztest
