// Windows 9x dial-up connections: the registry values of one connection, written directly, and
// the DNS address inside its "IP" record.
#include <cstdio>
#include <cstring>
#include <vector>

#include "regutil.h"
#include "text_util.h"
#include "w9x_address_records.h"
#include "w9x_connection_records.h"
#include "win32.h"
#include "zuravud/w9xmdm.h"

using namespace zuravud;

namespace {

constexpr size_t kDnsByte = 12;  // bytes 12 to 15, the first number in byte 15
constexpr int kMinimumIpRecord = 16;

// Opens a connection's profile key and reads one value whole; false for a missing key, a key
// without values, a missing value or one shorter than 16 bytes. The key is closed on failure.
bool readProfileValue(const char* profileKey, const char* valueName, HKEY& key, std::vector<BYTE>& data) {
    if (!regutil::OpenKey(HKEY_CURRENT_USER, profileKey, &key, false)) return false;
    int count = 0;
    int size = 0;
    regutil::GetValueBufferSize(key, &count, &size);
    if (count <= 0 || size <= 0) {
        regutil::CloseKey(key);
        return false;
    }
    data.assign(static_cast<size_t>(size < kMinimumIpRecord ? kMinimumIpRecord : size), 0);
    DWORD read = static_cast<DWORD>(data.size());
    if (!regutil::QueryValue(key, valueName, data.data(), &read) || read < kMinimumIpRecord) {
        regutil::CloseKey(key);
        return false;
    }
    data.resize(read);
    return true;
}

}  // namespace

bool w9xmdm::w9xCreateZededarCDPD_KT40(const char* name) {
    return CreateDialupConnection(name, addressRecord(AddressRecordKind::Kt40Script).data(), "Zivezir.scp", false);
}
bool w9xmdm::w9xCreatePPPZededarCDPD_KT40(const char* name, bool logon) {
    return CreateDialupConnection(name, addressRecord(AddressRecordKind::Kt40Ppp).data(), "", logon);
}
bool w9xmdm::w9xCreateZededarCDPD_KT50(const char* name) {
    return CreateDialupConnection(name, addressRecord(AddressRecordKind::Kt50Script).data(), "Zivezir.scp", false);
}
bool w9xmdm::w9xCreatePPPZededarCDPD_KT50(const char* name, bool logon) {
    return CreateDialupConnection(name, addressRecord(AddressRecordKind::Kt50Ppp).data(), "", logon);
}
bool w9xmdm::w9xCreateZededarCDPD_RV60(const char* name) {
    return CreateDialupConnection(name, addressRecord(AddressRecordKind::Rv60Script).data(), "Vurudad.scp", false);
}
bool w9xmdm::w9xCreatePPPZededarCDPD_RV60(const char* name, bool logon) {
    return CreateDialupConnection(name, addressRecord(AddressRecordKind::Rv60Ppp).data(), "", logon);
}
bool w9xmdm::w9xCreateZededarCDPD_RV7x(const char* name) {
    return CreateDialupConnection(name, addressRecord(AddressRecordKind::Rv70Script).data(), "Zivezir.scp", false);
}
bool w9xmdm::w9xCreatePPPZededarCDPD_RV7x(const char* name, bool logon) {
    return CreateDialupConnection(name, addressRecord(AddressRecordKind::Rv70Ppp).data(), "", logon);
}
bool w9xmdm::w9xCreateZededarCDPD_RV80(const char* name) {
    return CreateDialupConnection(name, addressRecord(AddressRecordKind::Rv80Script).data(), "Zivezir.scp", false);
}
bool w9xmdm::w9xCreatePPPZededarCDPD_RV80(const char* name, bool logon) {
    return CreateDialupConnection(name, addressRecord(AddressRecordKind::Rv80Ppp).data(), "", logon);
}
bool w9xmdm::w9xCreateRovederirCDPD(const char* name) {
    return CreateDialupConnection(name, addressRecord(AddressRecordKind::Rovederir).data(), "Zivezir.scp", false);
}

bool w9xmdm::CreateDialupConnection(const char* name, const BYTE* addressRecord, const char* scriptFile,
                                    bool logon) {
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_CURRENT_USER, kRemoteAccessKey, &key, true)) return false;
    regutil::SetStringValue(key, "Default", name, static_cast<DWORD>(std::strlen(name) + 1));
    regutil::SetBinaryValue(key, "EnableRedial", kEnableRedial, sizeof kEnableRedial);
    regutil::SetBinaryValue(key, "RedialTry", kRedialTry, sizeof kRedialTry);
    regutil::SetBinaryValue(key, "RedialWait", kRedialWait, sizeof kRedialWait);
    regutil::SetBinaryValue(key, "EnableImplicit", kEnableImplicit, sizeof kEnableImplicit);
    regutil::SetBinaryValue(key, "wizard", kWizard, sizeof kWizard);
    regutil::CloseKey(key);

    if (!regutil::OpenKey(HKEY_CURRENT_USER, kAddressesKey, &key, true)) return false;
    // The library's records stay as they are; the logon choice goes into this copy only.
    BYTE record[kAddressRecordSize];
    std::memcpy(record, addressRecord, sizeof record);
    if (logon) record[address_record::kSessionFlags] = address_record::kLogonByte;
    regutil::SetBinaryValue(key, name, record, sizeof record);
    regutil::CloseKey(key);

    char profile[kTextSize * 2];
    copyText(profile, sizeof profile, kProfileKeyPrefix);
    appendText(profile, sizeof profile, name);
    if (!regutil::OpenKey(HKEY_CURRENT_USER, profile, &key, true)) return false;
    if (scriptFile && scriptFile[0] != '\0') {
        char script[kTextSize * 2];
        FindScriptPath(script);
        appendText(script, sizeof script, scriptFile);
        regutil::SetStringValue(key, "PPPScript", script, static_cast<DWORD>(std::strlen(script) + 1));
        regutil::SetBinaryValue(key, kIpValue, kIpRecordScript, sizeof kIpRecordScript);
        regutil::SetBinaryValue(key, "Terminal", kTerminalScript, sizeof kTerminalScript);
    } else {
        regutil::DeleteValue(key, "PPPScript");
        regutil::SetBinaryValue(key, kIpValue, kIpRecordPpp, sizeof kIpRecordPpp);
        regutil::SetBinaryValue(key, "Terminal", kTerminalPpp, sizeof kTerminalPpp);
    }
    regutil::SetBinaryValue(key, "Mode", kMode, sizeof kMode);
    regutil::CloseKey(key);
    return true;
}

void w9xmdm::FindScriptPath(char* out) {
    char windows[MAX_PATH] = "";
    UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    if (length == 0 || length >= sizeof windows) windows[0] = '\0';
    char drive[MAX_PATH] = "C";
    size_t end = std::strcspn(windows, ":\r\n");
    if (windows[end] == ':' && end > 0) {
        std::memcpy(drive, windows, end);
        drive[end] = '\0';
    }
    bool spanish = PRIMARYLANGID(GetSystemDefaultLangID()) == 10;
    copyText(out, kTextSize * 2, drive);
    appendText(out, kTextSize * 2, spanish ? ":\\Archivos de programa\\Accesorios\\" : ":\\Program Files\\Accessories\\");
}

bool w9xmdm::w9xGetDns(const char* profileKey, const char* valueName, char* out) {
    HKEY key = nullptr;
    std::vector<BYTE> data;
    if (!readProfileValue(profileKey, valueName, key, data)) return false;
    std::snprintf(out, 20, "%i.%i.%i.%i", data[kDnsByte + 3], data[kDnsByte + 2], data[kDnsByte + 1],
                  data[kDnsByte]);
    regutil::CloseKey(key);
    return true;
}

bool w9xmdm::w9xSetDns(const char* profileKey, const char* valueName, char* address) {
    HKEY key = nullptr;
    std::vector<BYTE> data;
    if (!readProfileValue(profileKey, valueName, key, data)) return false;
    // Split in place at "." and line feeds; the first number goes into byte 15.
    int index = 0;
    char* p = address;
    while (p && *p != '\0' && index < 4) {
        while (*p == '.' || *p == '\n') *p++ = '\0';
        if (*p == '\0') break;
        char* token = p;
        while (*p != '\0' && *p != '.' && *p != '\n') ++p;
        if (*p != '\0') *p++ = '\0';
        data[kDnsByte + 3 - index++] = static_cast<BYTE>(parseDecimal(token) & 0xff);
    }
    bool written = regutil::SetBinaryValue(key, valueName, data.data(), static_cast<DWORD>(data.size()));
    regutil::CloseKey(key);
    return written;
}
