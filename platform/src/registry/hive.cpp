#include <algorithm>
#include <cctype>

#include "zv/hive.h"

namespace zv {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

RegKey* RegKey::child(std::string_view name) {
    auto it = children_.find(lower(name));
    return it == children_.end() ? nullptr : it->second.get();
}

const RegKey* RegKey::child(std::string_view name) const {
    auto it = children_.find(lower(name));
    return it == children_.end() ? nullptr : it->second.get();
}

RegKey* RegKey::addChild(const std::string& name) {
    auto& slot = children_[lower(name)];
    if (!slot) slot = std::make_unique<RegKey>(name);
    return slot.get();
}

bool RegKey::removeChild(std::string_view name) { return children_.erase(lower(name)) > 0; }

std::vector<const RegKey*> RegKey::children() const {
    std::vector<const RegKey*> out;
    out.reserve(children_.size());
    for (const auto& [key, child] : children_) out.push_back(child.get());
    return out;
}

const RegValue* RegKey::value(std::string_view name) const {
    for (const auto& v : values_) {
        if (equalNoCase(v.name, name)) return &v;
    }
    return nullptr;
}

void RegKey::setValue(RegValue value) {
    for (auto& v : values_) {
        if (equalNoCase(v.name, value.name)) {
            // A value keeps the case of the name it was created with.
            v.type = value.type;
            v.data = std::move(value.data);
            return;
        }
    }
    values_.push_back(std::move(value));
}

bool RegKey::removeValue(std::string_view name) {
    auto it = std::find_if(values_.begin(), values_.end(), [&](const RegValue& v) { return equalNoCase(v.name, name); });
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

std::vector<std::string> splitKeyPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

RegKey* Hive::find(std::string_view path) {
    RegKey* key = &root_;
    for (const auto& part : splitKeyPath(path)) {
        key = key->child(part);
        if (!key) return nullptr;
    }
    return key;
}

const RegKey* Hive::find(std::string_view path) const { return const_cast<Hive*>(this)->find(path); }

RegKey* Hive::create(std::string_view path) {
    RegKey* key = &root_;
    for (const auto& part : splitKeyPath(path)) key = key->addChild(part);
    return key;
}

bool Hive::remove(std::string_view path) {
    auto parts = splitKeyPath(path);
    if (parts.empty()) return false;
    std::string last = parts.back();
    parts.pop_back();
    RegKey* parent = &root_;
    for (const auto& part : parts) {
        parent = parent->child(part);
        if (!parent) return false;
    }
    return parent->removeChild(last);
}

}  // namespace zv
