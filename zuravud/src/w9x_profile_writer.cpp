// Windows 9x profiles: writing the instance key and the driver key of each model line
// that carries the wanted name, the way the system's own installer would.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "inf_text.h"
#include "regutil.h"
#include "text_util.h"
#include "w9x_profile_keys.h"
#include "win32.h"
#include "zuravud/w9xmdm.h"

using namespace zuravud;

namespace {

void setText(HKEY key, const char* name, const char* text) {
    regutil::SetStringValue(key, name, text, static_cast<DWORD>(std::strlen(text) + 1));
}

bool numberTaken(const int* numbers, int count, int number) {
    for (int i = 0; i < count; ++i) {
        if (numbers[i] == number) return true;
    }
    return false;
}

bool instanceExists(int number) {
    char path[64];
    std::snprintf(path, sizeof path, kInstanceKeyFormat, number);
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, path, &key, false)) return false;
    regutil::CloseKey(key);
    return true;
}

}  // namespace

int w9xmdm::CreateThisModem(const char* modelName, const char* comPort, unsigned long baudRate) {
    for (int slot = 0; slot < m_modelCount; ++slot) {
        // The table holds 100 installed modems; a number whose key exists is taken too.
        int newInstance = 0;
        while (newInstance <= kHighestNumber &&
               (numberTaken(m_installedNum, m_installedCount, newInstance) || instanceExists(newInstance)))
            ++newInstance;

        char mfgName[kTextSize];
        char displayName[kTextSize];
        SlotNames(slot, mfgName, displayName);
        if (std::strcmp(displayName, modelName) != 0) continue;

        int matches = 0;
        int firstMatch = -1;
        for (int i = 0; i < m_installedCount; ++i) {
            if (std::strcmp(m_instMfg[i], mfgName) == 0 && std::strcmp(m_instHwId[i], m_modelHwId[slot]) == 0 &&
                std::strcmp(m_instDesc[i], displayName) == 0) {
                if (matches++ == 0) firstMatch = m_installedNum[i];
            }
        }
        int driverNumber = FindDriverOrdNum(firstMatch);
        if (driverNumber != -1) {
            RegMdmEnum(slot, matches, matches > 0 ? firstMatch : newInstance, driverNumber);
            RegMdmSystem(slot, comPort, driverNumber, baudRate);
            InfAddReg(slot, driverNumber);
            RegMdmDefault(slot, driverNumber);
            if (std::strcmp(displayName, kRovederirModelName) == 0) ExtraHKLMKey4Power();
        }
        FindInstalledModems();
    }
    return 1;
}

bool w9xmdm::RegMdmEnum(int slot, int, int instanceNumber, int driverNumber) {
    char path[64];
    std::snprintf(path, sizeof path, kInstanceKeyFormat, instanceNumber);
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, path, &key, true)) return false;
    char mfgName[kTextSize];
    char displayName[kTextSize];
    SlotNames(slot, mfgName, displayName);
    char driver[32];
    std::snprintf(driver, sizeof driver, kDriverTextFormat, driverNumber);

    setText(key, "Class", "Modem");
    setText(key, "Driver", driver);
    setText(key, "Mfg", mfgName);
    setText(key, "HardWareID", m_modelHwId[slot]);
    if (m_modelCompatId[slot][0] != '\0') setText(key, "CompatibleIDs", m_modelCompatId[slot]);
    setText(key, "DeviceDesc", displayName);
    setText(key, "FriendlyName", displayName);
    regutil::SetBinaryValue(key, "ConfigFlags", kZeroFlags, sizeof kZeroFlags);
    regutil::CloseKey(key);
    return true;
}

bool w9xmdm::RegMdmSystem(int slot, const char* comPort, int driverNumber, unsigned long baudRate) {
    char path[96];
    std::snprintf(path, sizeof path, kDriverKeyFormat, driverNumber);
    regutil::DeleteKey(HKEY_LOCAL_MACHINE, path);  // with its subkeys: the profile is written anew
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, path, &key, true)) return false;
    char mfgName[kTextSize];
    char displayName[kTextSize];
    SlotNames(slot, mfgName, displayName);

    setText(key, "InfPath", m_infPath);
    setText(key, "InfSection", m_modelSection[slot]);
    setText(key, "DriverDesc", displayName);
    setText(key, "Model", displayName);
    setText(key, "AttachedTo", comPort);
    setText(key, "Manufacturer", mfgName);
    BYTE id[4];
    for (BYTE& b : id) b = static_cast<BYTE>(std::rand() & 0xff);
    regutil::SetBinaryValue(key, "ID", id, sizeof id);
    SetConnectBaud(baudRate, key);
    regutil::CloseKey(key);
    return true;
}

bool w9xmdm::RegMdmDefault(int slot, int driverNumber) {
    char path[96];
    std::snprintf(path, sizeof path, kDriverKeyFormat, driverNumber);
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, path, &key, true)) return false;

    const char* descriptionKey = m_modelKey[slot];
    const uint8_t* defaults = kDefault1;
    const uint8_t* dcb = kDcb1;
    bool keepDefault = false;
    if (std::strcmp(descriptionKey, "ModemCDPD") == 0) {
        defaults = kDefaultZero;
    } else if (std::strcmp(descriptionKey, "ModemPSTN") == 0) {
        dcb = kDcb2;
    } else if (std::strcmp(descriptionKey, "ModemAMPS") == 0) {
        dcb = kDcb3;
    } else {
        // A "Default" from the model's AddReg entries stays.
        BYTE existing[20];
        DWORD size = sizeof existing;
        keepDefault = regutil::QueryValue(key, "Default", existing, &size) && size == sizeof existing;
    }
    if (!keepDefault) regutil::SetBinaryValue(key, "Default", defaults, sizeof kDefault1);
    regutil::SetBinaryValue(key, "DCB", dcb, sizeof kDcb1);
    regutil::CloseKey(key);
    return true;
}

bool w9xmdm::ExtraHKLMKey4Power() {
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, kVcommKey, &key, false)) return false;
    bool written = regutil::SetBinaryValue(key, "EnablePowerManagement", kZeroFlags, sizeof kZeroFlags);
    regutil::CloseKey(key);
    return written;
}

void w9xmdm::SetConnectBaud(unsigned long, HKEY) {}
