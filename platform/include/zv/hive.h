// A registry hive in memory, and its REGEDIT4 text form.
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\Software\Diduvav Ura]
//   "Name"="text"            REG_SZ (a terminated string with no NUL, CR or LF inside)
//   @="default value"        the unnamed value
//   "Count"=dword:0000001c   REG_DWORD of four bytes
//   "Data"=hex:01,02         REG_BINARY
//   "Other"=hex(7):61,00,00  any other type, or a string that does not fit the quoted form
//
// Every key is written, empty ones included, so the text holds the hive exactly. Key names compare
// without regard to case and keep the case they were created with; subkeys are kept sorted.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win32_types.h"

namespace zv {

struct RegValue {
    std::string name;   // "" is the default value
    DWORD type = 0;
    std::vector<uint8_t> data;
};

class RegKey {
public:
    explicit RegKey(std::string name = "") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    RegKey* child(std::string_view name);
    const RegKey* child(std::string_view name) const;
    RegKey* addChild(const std::string& name);  // returns the existing child when there is one
    bool removeChild(std::string_view name);
    // Subkeys in enumeration order (sorted without regard to case).
    std::vector<const RegKey*> children() const;
    size_t childCount() const { return children_.size(); }

    const RegValue* value(std::string_view name) const;
    void setValue(RegValue value);
    bool removeValue(std::string_view name);
    const std::vector<RegValue>& values() const { return values_; }

private:
    std::string name_;
    std::map<std::string, std::unique_ptr<RegKey>> children_;  // keyed by the lower-case name
    std::vector<RegValue> values_;                              // in creation order
};

// Splits "A\B\C" into its parts; empty parts (doubled or edge backslashes) are dropped.
std::vector<std::string> splitKeyPath(std::string_view path);

class Hive {
public:
    explicit Hive(std::string rootName) : rootName_(std::move(rootName)), root_(rootName_) {}

    const std::string& rootName() const { return rootName_; }  // "HKEY_LOCAL_MACHINE"
    RegKey& root() { return root_; }
    const RegKey& root() const { return root_; }
    RegKey* find(std::string_view path);
    const RegKey* find(std::string_view path) const;
    RegKey* create(std::string_view path);
    // Removes the key at path with everything below it. False when it does not exist.
    bool remove(std::string_view path);

    // The REGEDIT4 text of the whole hive, or of the subtree at `path` (with its full names).
    std::string toText() const;
    std::string toText(std::string_view path) const;

private:
    std::string rootName_;
    RegKey root_;
};

// Parses REGEDIT4 text. Sections must name keys of `hive`'s root ("[HKEY_LOCAL_MACHINE\...]");
// when `allowOtherRoots` is set, sections of other roots are handed to `other` instead (import).
// Import files may also delete: "[-KEY]" removes a key, "\"name\"=-" removes a value.
// On failure, `error` is "line N: what is wrong" and the hive is left as it was.
struct ParseProblem {
    int line = 0;
    std::string message;
};
bool parseRegedit4(std::string_view text, Hive& hive, ParseProblem& problem);
// Parses an import file touching several hives; `hives` maps root names to hives.
bool parseRegedit4Multi(std::string_view text, const std::vector<Hive*>& hives, ParseProblem& problem);

// Text of one value line ("\"Name\"=dword:00000001") and of a key header ("[HKEY_...\A\B]").
std::string formatValueLine(const RegValue& value);

}  // namespace zv
