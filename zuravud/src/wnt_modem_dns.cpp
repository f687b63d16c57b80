// Windows NT 4: the installed modem look-up and the entry's DNS address.
#include <cstring>

#include "model_table.h"
#include "nt_modem_lookup.h"
#include "ras_paths.h"
#include "text_util.h"
#include "win32.h"
#include "zuravud/wntmdm.h"

using namespace zuravud;

bool wntmdm::wntModemOnComPort(const char* subKey, const char* device, const char* manufacturer,
                               const char* comPort) {
    char enumKey[256];
    copyText(enumKey, sizeof enumKey, kNtEnumRoot);
    appendText(enumKey, sizeof enumKey, subKey);
    return findInstalledModem(enumKey, device, manufacturer, comPort, ModemLookup::Find);
}

bool wntmdm::wntRovederirOnComPort(const char* comPort) {
    return wntModemOnComPort(kRovederirNtSubKey, kRovederirNtDevice, kManufacturer, comPort);
}

bool wntmdm::wntGetDNS(const char* name, char* out, int) {
    char phonebook[MAX_PATH];
    wntPhbkPath(phonebook, sizeof phonebook);
    ScanDialUpConnections(phonebook, name);
    if (m_dns[0] != '\0') std::strcpy(out, m_dns);
    return true;
}

bool wntmdm::wntSetDNS(const char* name, const char* dns, int) {
    RASENTRYA entry{};  // stays a valid empty record when the entry cannot be read
    entry.dwSize = sizeof entry;
    DWORD size = 0;
    RasGetEntryPropertiesA(nullptr, name, nullptr, &size, nullptr, nullptr);
    size = sizeof entry;
    RasGetEntryPropertiesA(nullptr, name, &entry, &size, nullptr, nullptr);
    if (dns) {
        uint8_t bytes[4] = {0, 0, 0, 0};
        splitDottedAddress(dns, bytes);
        entry.ipaddrDns = RASIPADDR{bytes[0], bytes[1], bytes[2], bytes[3]};
    }
    return RasSetEntryPropertiesA(nullptr, name, &entry, sizeof entry, nullptr, 0) == ERROR_SUCCESS;
}
