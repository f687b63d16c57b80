// Windows 9x profiles: the installed modems, removing a profile attached to another port,
// and repairing the Rovederir profile's port.
#include <cstdio>
#include <cstring>

#include "regutil.h"
#include "text_util.h"
#include "w9x_profile_keys.h"
#include "win32.h"
#include "zuravud/w9xmdm.h"

using namespace zuravud;

namespace {

// A "Driver" text names one key below the class key ("Modem\0003"); anything else (empty, no
// subkey, a path that climbs) must never be used to delete keys.
bool isDriverKeyName(const char* driver) {
    const char* slash = std::strchr(driver, '\\');
    if (!slash || slash == driver || slash[1] == '\0' || std::strchr(slash + 1, '\\')) return false;
    return std::strcmp(slash + 1, ".") != 0 && std::strcmp(slash + 1, "..") != 0;
}

void readText(HKEY key, const char* name, char* out) {
    if (!regutil::QueryString(key, name, out, w9xmdm::kTextSize)) out[0] = '\0';
}

}  // namespace

bool w9xmdm::FindInstalledModems() {
    HKEY root = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, kInstanceRoot, &root, true)) return false;
    m_installedCount = 0;
    int subKeys = regutil::GetSubKeyCount(root);
    for (int index = 0; index < subKeys && m_installedCount < kTableEntries; ++index) {
        char name[kTextSize];
        DWORD size = sizeof name;
        if (!regutil::EnumSubKey(root, static_cast<DWORD>(index), name, &size)) continue;
        HKEY instance = nullptr;
        if (!regutil::OpenKey(root, name, &instance, false)) continue;
        int slot = m_installedCount;
        readText(instance, "HardwareID", m_instHwId[slot]);
        readText(instance, "Mfg", m_instMfg[slot]);
        readText(instance, "DeviceDesc", m_instDesc[slot]);
        readText(instance, "Driver", m_instDriver[slot]);

        char driverPath[kTextSize * 2];
        copyText(driverPath, sizeof driverPath, kClassKey);
        appendText(driverPath, sizeof driverPath, m_instDriver[slot]);
        HKEY driver = nullptr;
        m_instAttachedTo[slot][0] = '\0';
        m_instDriverDesc[slot][0] = '\0';
        if (regutil::OpenKey(HKEY_LOCAL_MACHINE, driverPath, &driver, true)) {
            readText(driver, "AttachedTo", m_instAttachedTo[slot]);
            readText(driver, "DriverDesc", m_instDriverDesc[slot]);
            regutil::CloseKey(driver);
        }
        m_installedNum[slot] = parseDecimal(name);
        ++m_installedCount;
        regutil::CloseKey(instance);
    }
    regutil::CloseKey(root);
    return true;
}

bool w9xmdm::w9xHasMdmEntryOnComPort(const char* modelName, const char* comPort, unsigned long) {
    FindInstalledModems();
    int found = -1;
    for (int slot = 0; slot < m_installedCount; ++slot) {
        if (std::strcmp(m_instDesc[slot], modelName) == 0) {
            found = slot;
            break;
        }
    }
    if (found < 0) return false;
    if (std::strcmp(m_instAttachedTo[found], comPort) == 0) return true;

    // Attached to another port: remove the profile so that it is created anew on this one.
    if (isDriverKeyName(m_instDriver[found])) {
        char driverPath[kTextSize * 2];
        copyText(driverPath, sizeof driverPath, kClassKey);
        appendText(driverPath, sizeof driverPath, m_instDriver[found]);
        regutil::DeleteKey(HKEY_LOCAL_MACHINE, driverPath);
    }
    char instancePath[64];
    std::snprintf(instancePath, sizeof instancePath, kInstanceKeyFormat, m_installedNum[found]);
    // Only when that key is this modem's (an instance named other than by four digits is not).
    HKEY instance = nullptr;
    if (regutil::OpenKey(HKEY_LOCAL_MACHINE, instancePath, &instance, false)) {
        char desc[kTextSize] = "";
        readText(instance, "DeviceDesc", desc);
        regutil::CloseKey(instance);
        if (std::strcmp(desc, modelName) == 0) regutil::DeleteKey(HKEY_LOCAL_MACHINE, instancePath);
    }
    return false;
}

void w9xmdm::w9xUpdateModemReg(const char* comPort, unsigned long, MODEM_TYPE) {
    HKEY modems = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, kModemClassKey, &modems, false)) return;
    for (DWORD index = 0;; ++index) {
        char name[kTextSize];
        DWORD size = sizeof name;
        if (!regutil::EnumSubKey(modems, index, name, &size)) break;
        HKEY driver = nullptr;
        if (!regutil::OpenKey(modems, name, &driver, false)) break;
        char desc[kTextSize] = "";
        readText(driver, "DriverDesc", desc);
        if (std::strcmp(desc, kRovederirModelName) == 0) {
            regutil::SetStringValue(driver, "AttachedTo", comPort, static_cast<DWORD>(std::strlen(comPort) + 1));
        }
        regutil::CloseKey(driver);
    }
    regutil::CloseKey(modems);
}

int w9xmdm::FindDriverOrdNum(int instanceNumber) {
    if (instanceNumber != -1) {
        char instancePath[64];
        std::snprintf(instancePath, sizeof instancePath, kInstanceKeyFormat, instanceNumber);
        HKEY instance = nullptr;
        if (regutil::OpenKey(HKEY_LOCAL_MACHINE, instancePath, &instance, false)) {
            char driver[kTextSize] = "";
            readText(instance, "Driver", driver);
            regutil::CloseKey(instance);
            bool digits = std::strlen(driver) == 10 && std::strncmp(driver, "Modem", 5) == 0;
            for (int i = 6; digits && i < 10; ++i) digits = driver[i] >= '0' && driver[i] <= '9';
            if (digits) return parseDecimal(driver + 6);
        }
    }
    for (int number = 0; number <= kHighestNumber; ++number) {
        char driverPath[96];
        std::snprintf(driverPath, sizeof driverPath, kDriverKeyFormat, number);
        HKEY driver = nullptr;
        if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, driverPath, &driver, false)) return number;
        regutil::CloseKey(driver);
    }
    return -1;
}
