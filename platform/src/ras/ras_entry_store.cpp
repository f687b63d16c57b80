// RasGetEntryPropertiesA / RasSetEntryPropertiesA over the flavour's phonebook file.
//
// Writers take an exclusive lock (run/phonebook.lock of the root), read the file, change the one
// entry and replace the file atomically, so a reader never sees half a phonebook and two writers
// do not lose each other's entries.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "phonebook_text.h"
#include "win32.h"
#include "zv/atomic_file.h"
#include "zv/debug_trace.h"
#include "zv/paths.h"
#include "zv/root.h"

namespace {

namespace fs = std::filesystem;
using zv::ras::PhonebookText;

constexpr DWORD kEntrySize = sizeof(RASENTRYA);
constexpr const char* kAllUsersPhonebook =
    "C:\\Documents and Settings\\All Users\\Application Data\\Microsoft\\Network\\Connections\\Pbk\\rasphone.pbk";
constexpr const char* kModemClassKey = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";

struct PhonebookLock {
    int fd = -1;
    PhonebookLock() {
        std::error_code ec;
        fs::path dir = zv::currentRoot().runDir();
        fs::create_directories(dir, ec);
        fd = ::open((dir / "phonebook.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) ::flock(fd, LOCK_EX);
    }
    ~PhonebookLock() {
        if (fd >= 0) ::close(fd);  // releases the lock
    }
};

// The Windows path of the phonebook; empty on the 9x flavours, which keep entries in the registry.
std::string phonebookPath(LPCSTR phonebook, bool& isDefault) {
    isDefault = !phonebook || !*phonebook;
    if (!isDefault) return phonebook;
    auto os = zv::currentRoot().config().os;
    if (!zv::isNtFlavour(os)) return "";
    if (os == zv::OsFlavour::Nt4) return std::string(zv::flavourInfo(os).systemDir) + "\\Ras\\rasphone.pbk";
    return kAllUsersPhonebook;
}

DWORD resolve(LPCSTR phonebook, fs::path& host, bool& isDefault) {
    std::string path = phonebookPath(phonebook, isDefault);
    if (path.empty()) {
        zv::debugTrace("RasGetEntryProperties/RasSetEntryProperties: not available on Windows 9x (entries are in "
                       "the registry)");
        return ERROR_CANNOT_OPEN_PHONEBOOK;
    }
    DWORD error = 0;
    auto resolved = zv::toHostPath(path, error);
    if (!resolved) return ERROR_CANNOT_OPEN_PHONEBOOK;
    host = *resolved;
    return ERROR_SUCCESS;
}

// A missing file is an empty phonebook.
DWORD load(const fs::path& host, PhonebookText& book, bool& exists) {
    std::error_code ec;
    exists = fs::exists(host, ec);
    if (!exists) return ERROR_SUCCESS;
    std::string text, error;
    if (!zv::readWholeFile(host, text, error)) {
        zv::debugTrace("phonebook " + host.string() + ": " + error);
        return ERROR_CANNOT_LOAD_PHONEBOOK;
    }
    book = PhonebookText::parse(text);
    return ERROR_SUCCESS;
}

bool validName(LPCSTR name) {
    size_t length = std::strlen(name);
    if (length == 0 || length > RAS_MaxEntryName || name[0] == '.') return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == '[' || c == ']') return false;
    }
    return true;
}

// Each text field must end inside its array and hold no line break.
template <size_t N>
bool validField(const CHAR (&field)[N]) {
    size_t length = strnlen(field, N);
    return length < N && std::strcspn(field, "\r\n") == length;
}

bool validRecord(const RASENTRYA& e) {
    return validField(e.szAreaCode) && validField(e.szLocalPhoneNumber) && validField(e.szScript) &&
           validField(e.szAutodialDll) && validField(e.szAutodialFunc) && validField(e.szDeviceType) &&
           validField(e.szDeviceName) && validField(e.szX25PadType) && validField(e.szX25Address) &&
           validField(e.szX25Facilities) && validField(e.szX25UserData) && e.szDeviceType[0] != '\0' &&
           (e.dwFramingProtocol == RASFP_Ppp || e.dwFramingProtocol == RASFP_Slip || e.dwFramingProtocol == RASFP_Ras);
}

// The port of the installed modem named `device` (NT flavours), for a new entry's "Port=" line.
std::string portOfDevice(const char* device) {
    HKEY modems = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kModemClassKey, 0, KEY_READ, &modems) != ERROR_SUCCESS) return "";
    std::string port;
    for (DWORD index = 0; port.empty(); ++index) {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(modems, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY driver = nullptr;
        if (RegOpenKeyExA(modems, name, 0, KEY_READ, &driver) != ERROR_SUCCESS) continue;
        char desc[256] = "", attached[64] = "";
        DWORD descSize = sizeof desc - 1, attachedSize = sizeof attached - 1;
        if (RegQueryValueExA(driver, "DriverDesc", nullptr, nullptr, reinterpret_cast<BYTE*>(desc), &descSize) ==
                ERROR_SUCCESS &&
            lstrcmpiA(desc, device) == 0 &&
            RegQueryValueExA(driver, "AttachedTo", nullptr, nullptr, reinterpret_cast<BYTE*>(attached),
                             &attachedSize) == ERROR_SUCCESS)
            port = attached;
        RegCloseKey(driver);
    }
    RegCloseKey(modems);
    return port;
}

}  // namespace

DWORD APIENTRY RasGetEntryPropertiesA(LPCSTR phonebook, LPCSTR entryName, LPRASENTRYA rasEntry, LPDWORD entrySize,
                                      LPBYTE, LPDWORD deviceInfoSize) {
    if (!entrySize || !entryName) return ERROR_INVALID_PARAMETER;
    fs::path host;
    bool isDefault = false;
    if (DWORD status = resolve(phonebook, host, isDefault); status != ERROR_SUCCESS) return status;

    RASENTRYA found{};
    if (*entryName == '\0') {
        found = zv::ras::defaultEntry();
    } else {
        PhonebookText book;
        bool exists = false;
        {
            PhonebookLock lock;
            if (DWORD status = load(host, book, exists); status != ERROR_SUCCESS) return status;
        }
        if (!exists && !isDefault) return ERROR_CANNOT_OPEN_PHONEBOOK;
        auto range = book.find(entryName);
        if (!range) return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
        found = zv::ras::entryFromLines(book, *range);
    }
    if (deviceInfoSize) *deviceInfoSize = 0;
    if (!rasEntry || *entrySize < kEntrySize) {
        *entrySize = kEntrySize;
        return ERROR_BUFFER_TOO_SMALL;
    }
    if (rasEntry->dwSize != kEntrySize) return ERROR_INVALID_SIZE;
    std::memcpy(rasEntry, &found, kEntrySize);
    *entrySize = kEntrySize;
    return ERROR_SUCCESS;
}

DWORD APIENTRY RasSetEntryPropertiesA(LPCSTR phonebook, LPCSTR entryName, LPRASENTRYA rasEntry, DWORD entrySize,
                                      LPBYTE, DWORD) {
    if (!rasEntry) return ERROR_BUFFER_INVALID;
    if (!entryName) return ERROR_INVALID_PARAMETER;
    if (rasEntry->dwSize != kEntrySize) return ERROR_INVALID_SIZE;
    if (entrySize < kEntrySize) return ERROR_BUFFER_INVALID;
    if (!validName(entryName)) return ERROR_INVALID_NAME;
    if (!validRecord(*rasEntry)) return ERROR_INVALID_PARAMETER;
    fs::path host;
    bool isDefault = false;
    if (DWORD status = resolve(phonebook, host, isDefault); status != ERROR_SUCCESS) return status;

    std::string port = portOfDevice(rasEntry->szDeviceName);
    PhonebookLock lock;
    PhonebookText book;
    bool exists = false;
    if (DWORD status = load(host, book, exists); status != ERROR_SUCCESS) return status;
    std::error_code ec;
    if (!exists && !isDefault && !fs::is_directory(host.parent_path(), ec)) return ERROR_CANNOT_OPEN_PHONEBOOK;
    fs::create_directories(host.parent_path(), ec);

    auto range = book.find(entryName);
    if (range) {
        // The entry keeps its name as first written and its other lines.
        std::string header = book.lines[range->begin];
        if (!header.empty() && header.back() == '\r') header.pop_back();
        std::string name = header.substr(1, header.size() - 2);
        std::vector<std::string> old(book.lines.begin() + static_cast<long>(range->begin) + 1,
                                     book.lines.begin() + static_cast<long>(range->end));
        auto lines = zv::ras::linesFromEntry(name, *rasEntry, &old, port);
        book.lines.erase(book.lines.begin() + static_cast<long>(range->begin),
                         book.lines.begin() + static_cast<long>(range->end));
        book.lines.insert(book.lines.begin() + static_cast<long>(range->begin), lines.begin(), lines.end());
    } else {
        if (!book.lines.empty() && !book.lines.back().empty()) book.lines.push_back("");
        auto lines = zv::ras::linesFromEntry(entryName, *rasEntry, nullptr, port);
        book.lines.insert(book.lines.end(), lines.begin(), lines.end());
        book.endsWithNewline = true;
    }
    std::string error;
    if (!zv::writeFileAtomically(host, book.toText(), error)) {
        zv::debugTrace("phonebook " + host.string() + ": " + error);
        return ERROR_CANNOT_WRITE_PHONEBOOK;
    }
    return ERROR_SUCCESS;
}
