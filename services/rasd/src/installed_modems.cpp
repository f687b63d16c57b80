#include "installed_modems.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "zv/root.h"

namespace rasd {
namespace {

constexpr const char* k9xModemClass = "System\\CurrentControlSet\\Services\\Class\\Modem";
constexpr const char* kNtClassRoot = "SYSTEM\\CurrentControlSet\\Control\\Class";
constexpr const char* kNtModemClass = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";
constexpr const char* kNtEnumRoots[] = {"SYSTEM\\CurrentControlSet\\Enum\\Root",
                                        "SYSTEM\\CurrentControlSet\\Enum\\PCMCIA"};

struct Key {
    HKEY handle = nullptr;
    Key(HKEY parent, const std::string& path) {
        if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) handle = nullptr;
    }
    ~Key() {
        if (handle) RegCloseKey(handle);
    }
    explicit operator bool() const { return handle != nullptr; }
};

std::vector<std::string> subkeys(HKEY key) {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, size);
    }
    return names;
}

std::optional<std::string> text(HKEY key, const char* name) {
    char value[512];
    DWORD size = sizeof value - 1, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    value[std::min<DWORD>(size, sizeof value - 1)] = '\0';
    return std::string(value);
}

std::optional<std::vector<BYTE>> binary(HKEY key, const char* name) {
    std::vector<BYTE> value(256);
    DWORD size = static_cast<DWORD>(value.size()), type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, value.data(), &size) != ERROR_SUCCESS) return std::nullopt;
    value.resize(size);
    return value;
}

// One driver key, when it describes a modem attached to a port.
std::optional<InstalledModem> readDriverKey(const std::string& path) {
    Key key(HKEY_LOCAL_MACHINE, path);
    if (!key) return std::nullopt;
    auto description = text(key.handle, "DriverDesc");
    auto attached = text(key.handle, "AttachedTo");
    if (!description || !attached) return std::nullopt;
    InstalledModem modem{*description, *attached, 0};
    if (auto speed = binary(key.handle, "MaximumPortSpeed"); speed && speed->size() == 4)
        std::memcpy(&modem.speed, speed->data(), 4);
    else if (auto dcb = binary(key.handle, "DCB"); dcb && dcb->size() >= 8)
        std::memcpy(&modem.speed, dcb->data() + 4, 4);  // the DCB's BaudRate
    return modem;
}

std::vector<std::string> ntDriverKeys() {
    std::vector<std::string> paths;
    std::set<std::string> seen;
    auto add = [&](const std::string& path) {
        std::string lower = path;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (seen.insert(lower).second) paths.push_back(path);
    };
    if (Key modems(HKEY_LOCAL_MACHINE, kNtModemClass); modems)
        for (const std::string& name : subkeys(modems.handle)) add(std::string(kNtModemClass) + "\\" + name);
    for (const char* root : kNtEnumRoots) {
        Key enumRoot(HKEY_LOCAL_MACHINE, root);
        if (!enumRoot) continue;
        for (const std::string& device : subkeys(enumRoot.handle)) {
            Key deviceKey(enumRoot.handle, device);
            if (!deviceKey) continue;
            for (const std::string& instance : subkeys(deviceKey.handle)) {
                Key instanceKey(deviceKey.handle, instance);
                if (!instanceKey) continue;
                if (auto driver = text(instanceKey.handle, "Driver"))
                    add(std::string(kNtClassRoot) + "\\" + *driver);
            }
        }
    }
    return paths;
}

}  // namespace

int comPortNumber(const std::string& name) {
    if (name.size() < 4 || strncasecmp(name.c_str(), "COM", 3) != 0) return 0;
    int number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        number = number * 10 + (name[i] - '0');
        if (number > 255) return 0;
    }
    return number;
}

std::vector<InstalledModem> installedModems() {
    std::vector<std::string> paths;
    if (zv::isNtFlavour(zv::currentRoot().config().os)) {
        paths = ntDriverKeys();
    } else if (Key modems(HKEY_LOCAL_MACHINE, k9xModemClass); modems) {
        for (const std::string& name : subkeys(modems.handle)) paths.push_back(std::string(k9xModemClass) + "\\" + name);
    }
    std::vector<InstalledModem> modems;
    for (const std::string& path : paths)
        if (auto modem = readDriverKey(path)) modems.push_back(*modem);
    return modems;
}

std::optional<InstalledModem> findModem(const std::string& deviceName) {
    if (deviceName.empty()) return std::nullopt;
    const auto modems = installedModems();
    for (const InstalledModem& m : modems)
        if (strcasecmp(m.description.c_str(), deviceName.c_str()) == 0) return m;
    for (const InstalledModem& m : modems)
        if (strncasecmp(m.description.c_str(), deviceName.c_str(), deviceName.size()) == 0) return m;
    return std::nullopt;
}

}  // namespace rasd
