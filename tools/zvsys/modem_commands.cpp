// zvsys modem add --inf FILE --model NAME --port COMn [--generic]
// zvsys modem list
//
// On NT 4 and Windows 2000 modems are installed by the system's modem installer from the maker's
// INF file. This is that installer: it writes the keys the system keeps for an installed modem,
//   device instance  HKLM\SYSTEM\CurrentControlSet\Enum\...\<instance>
//                    "Class", "ClassGUID", "HardwareID", "Mfg", "DeviceDesc", "Driver", ...
//   driver key       HKLM\SYSTEM\CurrentControlSet\Control\Class\{modem class}\<nnnn>
//                    "DriverDesc", "AttachedTo", "InfPath", "InfSection", the AddReg entries, ...
// with the instance under
//   NT 4     Enum\Root\<the model line's hardware id>, or Enum\Root\MDMGEN (--generic, or no id)
//   2000/XP  Enum\Root\MODEM\nnnn, or for a PC card (hardware id PCMCIA\...) Enum\PCMCIA\<id>\<n>
#include "modem_commands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli.h"
#include "modem_inf.h"
#include "win32.h"
#include "zv/paths.h"
#include "zv/root.h"

namespace {

using zvsys::InfModelLine;

constexpr const char* kModemClassGuid = "{4D36E96D-E325-11CE-BFC1-08002BE10318}";
constexpr const char* kClassKey = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";
constexpr const char* kEnumRoot = "SYSTEM\\CurrentControlSet\\Enum\\Root";
constexpr const char* kEnumPcmcia = "SYSTEM\\CurrentControlSet\\Enum\\PCMCIA";
constexpr DWORD kInstallerPortSpeed = 115200;

const char* kHelp = R"(usage: zvsys modem add --inf FILE --model NAME --port COMn [--generic]
       zvsys modem list

add   installs a modem the way the NT 4 and Windows 2000 modem installer does: reads the model
      line whose description is NAME from the INF file FILE (a host path, or a Windows path such
      as C:\WINNT\Inf\zaduru.inf) and writes the device instance and driver keys, the driver key
      with the port (COMn), the INF's AddReg entries and, on 2000, "MaximumPortSpeed" 115200.
      NT 4 keeps the instance under Enum\Root\<hardware id>; --generic installs it as the
      system's generic modem (Enum\Root\MDMGEN). Windows 2000 keeps it under Enum\Root\MODEM,
      or under Enum\PCMCIA\<card id>\1 for a PC card. Needs administrator rights.
list  prints each installed modem as key=value fields: instance, desc, mfg, port, driver.
      On Windows 9x it lists the profiles the installation library wrote.

Exit status: 0 success, 1 failure, 2 bad usage.
)";

std::string lowerCase(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool validPort(const std::string& port, std::string& normal) {
    if (port.size() < 4 || lowerCase(port.substr(0, 3)) != "com") return false;
    std::string digits = port.substr(3);
    if (digits.empty() || digits.size() > 3 || digits[0] == '0') return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    int number = std::stoi(digits);
    if (number < 1 || number > 256) return false;
    normal = "COM" + digits;
    return true;
}

bool keyExists(const std::string& path) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::string readText(HKEY root, const std::string& path, const char* name) {
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
    char buffer[512] = "";
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return "";
    buffer[size < sizeof buffer ? size : sizeof buffer - 1] = '\0';
    return buffer;
}

std::vector<std::string> subKeys(const std::string& path) {
    std::vector<std::string> names;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name);
    }
    RegCloseKey(key);
    return names;
}

// Writes values into one key (created); the first failure is reported.
class KeyWriter {
public:
    KeyWriter(const std::string& path, LONG& status) : status_(status) {
        if (status_ == ERROR_SUCCESS)
            status_ = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                                      nullptr);
    }
    ~KeyWriter() {
        if (key_) RegCloseKey(key_);
    }
    void text(const char* name, const std::string& value) {
        raw(name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
    }
    void number(const char* name, DWORD value) { raw(name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4); }
    void raw(const char* name, DWORD type, const BYTE* data, DWORD size) {
        if (status_ == ERROR_SUCCESS && key_) status_ = RegSetValueExA(key_, name, 0, type, data, size);
    }

private:
    LONG& status_;
    HKEY key_ = nullptr;
};

std::string fourDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

// The first number whose key below `parent` does not exist yet.
std::string freeInstance(const std::string& parent, bool fourDigitNames, int first) {
    for (int n = first; n < 10000; ++n) {
        std::string name = fourDigitNames ? fourDigits(n) : std::to_string(n);
        if (!keyExists(parent + "\\" + name)) return name;
    }
    return "";
}

std::string hostInfPath(const std::string& inf) {
    if (inf.size() > 2 && inf[1] == ':') {
        DWORD error = 0;
        auto host = zv::toHostPath(inf, error);
        return host ? host->string() : inf;
    }
    return inf;
}

// Picks the line of the model: a PC card line where the bus finds cards (2000), never on NT 4.
const InfModelLine* chooseLine(const std::vector<InfModelLine>& models, const std::string& name, bool nt4) {
    const InfModelLine* root = nullptr;
    const InfModelLine* card = nullptr;
    for (const auto& model : models) {
        if (lowerCase(model.description) != lowerCase(name)) continue;
        bool isCard = lowerCase(model.hardwareId).rfind("pcmcia\\", 0) == 0;
        if (isCard && !card) card = &model;
        if (!isCard && !root) root = &model;
    }
    if (nt4) return root;
    return card ? card : root;
}

int add(std::vector<std::string> args) {
    bool missing = false;
    auto inf = zvsys::takeOption(args, "--inf", missing);
    auto model = zvsys::takeOption(args, "--model", missing);
    auto port = zvsys::takeOption(args, "--port", missing);
    bool generic = zvsys::takeFlag(args, "--generic");
    if (missing || !inf || !model || !port) return zvsys::usageError("modem add needs --inf FILE --model NAME --port COMn");
    if (!args.empty()) return zvsys::usageError("modem add: unexpected '" + args.front() + "'");
    std::string comPort;
    if (!validPort(*port, comPort)) return zvsys::usageError("modem add: '" + *port + "' is no port name (COM1 to COM256)");

    auto os = zv::currentRoot().config().os;
    if (!zv::isNtFlavour(os))
        return zvsys::failure("modem add: on Windows 9x the suite's installation library installs the modem itself");
    bool nt4 = os == zv::OsFlavour::Nt4;

    zvsys::ModemInf file;
    std::string error;
    if (!file.load(hostInfPath(*inf), error)) return zvsys::failure("modem add: " + error);
    auto models = file.models();
    const InfModelLine* line = chooseLine(models, *model, nt4);
    if (!line) {
        std::string names;
        for (const auto& m : models) names += "\n  " + m.description;
        return zvsys::failure("modem add: no model \"" + *model + "\" in " + *inf + "; it offers:" + names);
    }

    // Where the device instance goes.
    std::string enumKey;
    std::string instance;
    if (nt4) {
        std::string id = line->hardwareId.substr(line->hardwareId.rfind('\\') + 1);
        for (auto& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        enumKey = std::string(kEnumRoot) + "\\" + (generic || id.empty() ? "MDMGEN" : id);
        instance = freeInstance(enumKey, true, 0);
    } else if (lowerCase(line->hardwareId).rfind("pcmcia\\", 0) == 0) {
        enumKey = std::string(kEnumPcmcia) + "\\" + line->hardwareId.substr(7);
        instance = freeInstance(enumKey, false, 1);
    } else {
        enumKey = std::string(kEnumRoot) + "\\MODEM";
        instance = freeInstance(enumKey, true, 0);
    }
    std::string driver = freeInstance(kClassKey, true, 0);
    if (instance.empty() || driver.empty()) return zvsys::failure("modem add: no free instance or driver number");

    std::string instanceKey = enumKey + "\\" + instance;
    std::string driverText = std::string(kModemClassGuid) + "\\" + driver;
    std::string infName = std::filesystem::path(hostInfPath(*inf)).filename().string();
    LONG status = ERROR_SUCCESS;
    {
        KeyWriter key(std::string(kClassKey) + "\\" + driver, status);
        for (const auto& entry : file.addReg(line->installSection)) {
            if (!entry.subKey.empty()) continue;  // subkeys below
            key.raw(entry.name.c_str(), entry.type, entry.data.data(), static_cast<DWORD>(entry.data.size()));
        }
        key.text("DriverDesc", line->description);
        key.text("AttachedTo", comPort);
        key.text("InfPath", infName);
        key.text("InfSection", line->installSection);
        key.text("ProviderName", line->manufacturer);
        key.text("Manufacturer", line->manufacturer);
        key.text("Model", line->description);
        if (!nt4) {
            key.text("MatchingDeviceId", lowerCase(line->hardwareId));
            key.number("MaximumPortSpeed", kInstallerPortSpeed);
        }
    }
    for (const auto& entry : file.addReg(line->installSection)) {
        if (entry.subKey.empty()) continue;
        KeyWriter key(std::string(kClassKey) + "\\" + driver + "\\" + entry.subKey, status);
        key.raw(entry.name.c_str(), entry.type, entry.data.data(), static_cast<DWORD>(entry.data.size()));
    }
    {
        KeyWriter key(instanceKey, status);
        key.text("Class", "Modem");
        key.text("ClassGUID", kModemClassGuid);
        key.text("HardwareID", line->hardwareId);
        if (!line->compatibleIds.empty()) {
            std::string ids;
            for (const auto& id : line->compatibleIds) ids += (ids.empty() ? "" : ",") + id;
            key.text("CompatibleIDs", ids);
        }
        key.text("Mfg", line->manufacturer);
        key.text("DeviceDesc", line->description);
        key.text("Driver", driverText);
        key.number("ConfigFlags", 0);
        if (!nt4) key.text("FriendlyName", line->description);
    }
    if (status == ERROR_ACCESS_DENIED)
        return zvsys::failure("modem add: the registry refuses the change (the user is no administrator)");
    if (status != ERROR_SUCCESS) return zvsys::failure("modem add: registry error " + std::to_string(status));
    std::printf("instance=HKEY_LOCAL_MACHINE\\%s\ndriver=%s\ndesc=%s\nport=%s\n", instanceKey.c_str(),
                driverText.c_str(), line->description.c_str(), comPort.c_str());
    return zvsys::kOk;
}

void printModem(const std::string& instanceKey, const std::string& classRoot) {
    std::string driver = readText(HKEY_LOCAL_MACHINE, instanceKey, "Driver");
    std::string driverKey = classRoot + "\\" + driver;
    std::printf("instance=HKEY_LOCAL_MACHINE\\%s desc=\"%s\" mfg=\"%s\" port=%s driver=%s\n", instanceKey.c_str(),
                readText(HKEY_LOCAL_MACHINE, instanceKey, "DeviceDesc").c_str(),
                readText(HKEY_LOCAL_MACHINE, instanceKey, "Mfg").c_str(),
                readText(HKEY_LOCAL_MACHINE, driverKey, "AttachedTo").c_str(), driver.c_str());
}

bool isModem(const std::string& instanceKey) {
    return lowerCase(readText(HKEY_LOCAL_MACHINE, instanceKey, "Class")) == "modem" ||
           lowerCase(readText(HKEY_LOCAL_MACHINE, instanceKey, "Driver")).rfind(lowerCase(kModemClassGuid), 0) == 0;
}

int list(const std::vector<std::string>& args) {
    if (!args.empty()) return zvsys::usageError("modem list takes no arguments");
    if (!zv::isNtFlavour(zv::currentRoot().config().os)) {
        for (const auto& n : subKeys("Enum\\Root\\Modem"))
            printModem("Enum\\Root\\Modem\\" + n, "System\\CurrentControlSet\\Services\\Class");
        return zvsys::kOk;
    }
    for (const char* bus : {kEnumRoot, kEnumPcmcia}) {
        for (const auto& device : subKeys(bus)) {
            std::string deviceKey = std::string(bus) + "\\" + device;
            for (const auto& n : subKeys(deviceKey)) {
                if (isModem(deviceKey + "\\" + n)) printModem(deviceKey + "\\" + n, "SYSTEM\\CurrentControlSet\\Control\\Class");
            }
        }
    }
    return zvsys::kOk;
}

}  // namespace

int runModemCommand(const std::vector<std::string>& args) {
    if (args.empty()) return zvsys::usageError("modem needs a command: add or list");
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args.front() == "--help" || args.front() == "-h" || args.front() == "help") {
        std::fputs(kHelp, stdout);
        return zvsys::kOk;
    }
    for (const auto& a : rest) {
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return zvsys::kOk;
        }
    }
    if (args.front() == "add") return add(rest);
    if (args.front() == "list") return list(rest);
    return zvsys::usageError("unknown modem command '" + args.front() + "'");
}
