#include "nt_modem_lookup.h"

#include <cstring>

#include "regutil.h"
#include "text_util.h"

namespace zuravud {

bool findInstalledModem(const char* enumKey, const char* device, const char* manufacturer, const char* comPort,
                        ModemLookup mode) {
    HKEY root = nullptr;
    if (!regutil::OpenKeyRead(HKEY_LOCAL_MACHINE, enumKey, &root, true)) return false;
    int count = regutil::GetSubKeyCount(root);
    if (count > 100) count = 100;
    bool found = false;
    for (int index = 0; index < count && !found; ++index) {
        char name[10];
        DWORD size = sizeof name;
        if (!regutil::EnumSubKey(root, static_cast<DWORD>(index), name, &size)) continue;
        HKEY instance = nullptr;
        if (!regutil::OpenKeyRead(root, name, &instance, false)) continue;

        char mfg[50] = "";
        char desc[50] = "";
        char driver[128] = "";
        bool candidate = regutil::QueryString(instance, "Mfg", mfg, sizeof mfg) &&
                         regutil::QueryString(instance, "DeviceDesc", desc, sizeof desc) &&
                         startsWithNoCase(desc, device) && startsWithNoCase(mfg, manufacturer) &&
                         regutil::QueryString(instance, "Driver", driver, sizeof driver);
        regutil::CloseKey(instance);
        if (!candidate) continue;

        char driverPath[256];
        copyText(driverPath, sizeof driverPath, kNtClassKey);
        appendText(driverPath, sizeof driverPath, driver);
        HKEY driverKey = nullptr;
        bool opened = mode == ModemLookup::Repair ? regutil::OpenKey(HKEY_LOCAL_MACHINE, driverPath, &driverKey, true)
                                                  : regutil::OpenKeyRead(HKEY_LOCAL_MACHINE, driverPath, &driverKey,
                                                                         false);
        if (!opened) continue;
        char driverDesc[50] = "";
        char attachedTo[50] = "";
        regutil::QueryString(driverKey, "DriverDesc", driverDesc, sizeof driverDesc);
        if (regutil::QueryString(driverKey, "AttachedTo", attachedTo, sizeof attachedTo) &&
            startsWithNoCase(driverDesc, device)) {
            if (mode == ModemLookup::Repair) {
                regutil::SetDwordValue(driverKey, "MaximumPortSpeed", kMaximumPortSpeed);
                if (!equalsNoCase(attachedTo, comPort))
                    regutil::SetStringValue(driverKey, "AttachedTo", comPort,
                                            static_cast<DWORD>(std::strlen(comPort) + 1));
                found = true;
            } else {
                found = equalsNoCase(attachedTo, comPort);
            }
        }
        regutil::CloseKey(driverKey);
    }
    regutil::CloseKey(root);
    return found;
}

}  // namespace zuravud
