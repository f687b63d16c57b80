// Windows 2000: the CDPD entry through the system's dial-up entry interface (record size 1768,
// the Windows 95/NT 4 layout), the entry's DNS address, and the installed modem look-ups.
#include <cstdio>
#include <cstring>

#include "model_table.h"
#include "nt_modem_lookup.h"
#include "ras_paths.h"
#include "regutil.h"
#include "text_util.h"
#include "win32.h"
#include "zuravud/w2kmdm.h"

using namespace zuravud;

namespace {

constexpr DWORD kEntrySize = 1768;
static_assert(sizeof(RASENTRYA) == kEntrySize, "the library speaks the 1768-byte entry record");

constexpr DWORD kScriptOptions = RASEO_SpecificNameServers | RASEO_RemoteDefaultGateway | RASEO_ModemLights;
constexpr DWORD kPppOptions = kScriptOptions | RASEO_IpHeaderCompression;

RASIPADDR addressOf(const char* text) {
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (text) splitDottedAddress(text, bytes);
    return RASIPADDR{bytes[0], bytes[1], bytes[2], bytes[3]};
}

// Reads the entry's record; false when the system does not know the entry.
bool readEntry(const char* name, RASENTRYA& entry) {
    entry = RASENTRYA{};
    entry.dwSize = kEntrySize;
    DWORD size = 0;
    RasGetEntryPropertiesA(nullptr, name, nullptr, &size, nullptr, nullptr);
    size = kEntrySize;  // the record is 1768 bytes, whatever size the first call reported
    return RasGetEntryPropertiesA(nullptr, name, &entry, &size, nullptr, nullptr) == ERROR_SUCCESS;
}

}  // namespace

w2kmdm::w2kmdm() = default;
w2kmdm::~w2kmdm() = default;

bool w2kmdm::w2kFixConnection(const char*, const char* name, const char* device, const char*, const char*,
                              const char* script, int) {
    char dns[20] = "";
    if (!w2kGetDNS(name, dns, sizeof dns)) dns[0] = '\0';

    bool scripted = script && script[0] != '\0';
    RASENTRYA entry{};
    entry.dwSize = kEntrySize;
    entry.dwfOptions = scripted ? kScriptOptions : kPppOptions;
    entry.dwCountryID = 0;
    entry.dwCountryCode = 0;
    entry.dwAlternateOffset = 0;
    if (dns[0] != '\0') entry.ipaddrDns = addressOf(dns);
    entry.dwFrameSize = 1006;
    entry.dwfNetProtocols = RASNP_Ip;
    entry.dwFramingProtocol = scripted ? RASFP_Slip : RASFP_Ppp;
    if (scripted) copyText(entry.szScript, sizeof entry.szScript, script);
    copyText(entry.szDeviceType, sizeof entry.szDeviceType, RASDT_Modem);
    copyText(entry.szDeviceName, sizeof entry.szDeviceName, device);
    return RasSetEntryPropertiesA(nullptr, name, &entry, kEntrySize, nullptr, 0) == ERROR_SUCCESS;
}

bool w2kmdm::w2kGetDNS(const char* name, char* out, int) {
    RASENTRYA entry;
    if (!readEntry(name, entry)) return false;
    std::snprintf(out, 20, "%d.%d.%d.%d", entry.ipaddrDns.a, entry.ipaddrDns.b, entry.ipaddrDns.c,
                  entry.ipaddrDns.d);
    return true;
}

bool w2kmdm::w2kSetDNS(const char* name, const char* dns, int) {
    RASENTRYA entry;
    readEntry(name, entry);  // a missing entry leaves an empty record, which the system refuses
    if (dns) entry.ipaddrDns = addressOf(dns);
    return RasSetEntryPropertiesA(nullptr, name, &entry, kEntrySize, nullptr, 0) == ERROR_SUCCESS;
}

bool w2kmdm::w2kModemOnComPort(const char* device, const char* manufacturer, const char* comPort) {
    return findInstalledModem(kW2kModemEnum, device, manufacturer, comPort, ModemLookup::Repair);
}

bool w2kmdm::w2kRovederirOnComPort(const char* comPort, unsigned long) {
    HKEY card = nullptr;
    if (!regutil::OpenKeyRead(HKEY_LOCAL_MACHINE, kRovederirCardKey, &card, false)) return false;
    HKEY instance = nullptr;
    bool opened = regutil::OpenKeyRead(card, kRovederirCardInstance, &instance, false);
    regutil::CloseKey(card);
    if (!opened) return false;

    char mfg[50] = "";
    char desc[50] = "";
    char driver[128] = "";
    bool candidate = regutil::QueryString(instance, "Mfg", mfg, sizeof mfg) &&
                     regutil::QueryString(instance, "DeviceDesc", desc, sizeof desc) &&
                     startsWithNoCase(desc, kRovederirCdpdDevice) && startsWithNoCase(mfg, kManufacturer) &&
                     regutil::QueryString(instance, "Driver", driver, sizeof driver);
    regutil::CloseKey(instance);
    if (!candidate) return false;

    char driverPath[256];
    copyText(driverPath, sizeof driverPath, kNtClassKey);
    appendText(driverPath, sizeof driverPath, driver);
    HKEY driverKey = nullptr;
    if (!regutil::OpenKeyRead(HKEY_LOCAL_MACHINE, driverPath, &driverKey, false)) return false;
    char driverDesc[50] = "";
    char attachedTo[50] = "";
    regutil::QueryString(driverKey, "DriverDesc", driverDesc, sizeof driverDesc);
    bool found = regutil::QueryString(driverKey, "AttachedTo", attachedTo, sizeof attachedTo) &&
                 startsWithNoCase(driverDesc, kRovederirCdpdDevice) && equalsNoCase(attachedTo, comPort);
    regutil::CloseKey(driverKey);
    return found;
}

void w2kmdm::w2kCDPDScriptPath(char* out, int size) { rasFilePath(out, size, kCdpdScriptFile); }
void w2kmdm::w2kVurUDADScriptPath(char* out, int size) { rasFilePath(out, size, kVurudadScriptFile); }
