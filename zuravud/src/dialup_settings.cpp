// The facade's construction, system detection, installation settings and administrator check.
#include <cstring>

#include "model_table.h"
#include "regutil.h"
#include "settings_keys.h"
#include "text_util.h"
#include "zuravud/dialup.h"

using namespace zuravud;

dialup::dialup() : m_osType(OS_UNKNOWN), m_pbkPath{}, m_scriptPath{} { m_osType = GetOSVersionString(); }

dialup::~dialup() = default;

OSType dialup::GetOSVersionString() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;  // 148
    if (!GetVersionExA(&info)) return OS_UNKNOWN;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return info.dwMinorVersion == 0 ? OS_WIN95 : OS_WIN98;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        if (info.dwMajorVersion == 4) return OS_WINNT4;
        if (info.dwMajorVersion == 5) return OS_WIN2K;
    }
    return OS_UNKNOWN;
}

void dialup::GetMdmStr(MODEM_TYPE type, char* out) {
    const ModelInfo* model = findModel(type);
    copyText(out, 5, model ? model->code : "");
}

bool dialup::GetSavedValues(char* comPort, DWORD* comPortSize, MODEM_TYPE* type, DWORD* ppp, DWORD* pppSize,
                            DWORD* baudRate, DWORD* baudRateSize) {
    if (comPort && comPortSize && *comPortSize > 0) comPort[0] = '\0';
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, kSettingsKey, &key, false)) return false;

    if (comPort && comPortSize) {
        DWORD size = *comPortSize;
        if (regutil::QueryString(key, kComPortValue, comPort, size)) {
            *comPortSize = static_cast<DWORD>(std::strlen(comPort) + 1);
        }
    }

    char code[256] = "";
    regutil::QueryString(key, kModemTypeValue, code, sizeof code);
    if (type) {
        *type = MODEM_KT40;
        for (int t = MODEM_ZC40; t <= MODEM_RV80; ++t) {
            if (std::strcmp(code, findModel(t)->code) == 0) *type = static_cast<MODEM_TYPE>(t);
        }
    }
    if (ppp && pppSize) regutil::QueryValue(key, kPppSupportValue, ppp, pppSize);
    if (baudRate && baudRateSize) regutil::QueryValue(key, kBaudRateValue, baudRate, baudRateSize);
    regutil::CloseKey(key);
    return true;
}

void dialup::SaveValues(const char* comPort, DWORD comPortBytes, const char* modelCode, DWORD modelCodeBytes) {
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, kSettingsKey, &key, false)) return;
    regutil::SetStringValue(key, kComPortValue, comPort, comPortBytes);
    regutil::SetStringValue(key, kModemTypeValue, modelCode, modelCodeBytes);
    regutil::CloseKey(key);
}

void dialup::SaveProtocol(bool ppp) {
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, kSettingsKey, &key, false)) return;
    regutil::SetDwordValue(key, kPppSupportValue, ppp ? 1 : 0);
    regutil::CloseKey(key);
}

void dialup::SetRestart() {
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, kSettingsKey, &key, false)) return;
    regutil::SetDwordValue(key, kRestartValue, 1);
    regutil::CloseKey(key);
}

void dialup::CleanupReg() {
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, kSettingsKey, &key, false)) return;
    regutil::DeleteValue(key, kRestartValue);
    regutil::DeleteValue(key, kPppSupportValue);
    regutil::CloseKey(key);
}

bool dialup::IsRestart() { return ConsumeRestartFlag(); }

bool dialup::ConsumeRestartFlag() {
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, kSettingsKey, &key, true)) return false;
    DWORD restart = 0;
    DWORD size = sizeof restart;
    bool pending = regutil::QueryValue(key, kRestartValue, &restart, &size) && size == sizeof restart && restart == 1;
    if (pending) regutil::DeleteValue(key, kRestartValue);
    regutil::CloseKey(key);
    return pending;
}

void dialup::SaveInstallValues(const char* comPort, MODEM_TYPE type, bool ppp) {
    char code[8] = "";
    GetMdmStr(type, code);
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, kSettingsKey, &key, true)) return;
    const char* port = comPort ? comPort : "";
    regutil::SetStringValue(key, kComPortValue, port, static_cast<DWORD>(std::strlen(port) + 1));
    regutil::SetStringValue(key, kModemTypeValue, code, static_cast<DWORD>(std::strlen(code) + 1));
    regutil::SetDwordValue(key, kPppSupportValue, ppp ? 1 : 0);
    regutil::SetDwordValue(key, kBaudRateValue, kStoredBaudRate);
    regutil::CloseKey(key);

    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, kMonitorKey, &key, true)) return;
    regutil::SetStringValue(key, kModemTypeValue, code, static_cast<DWORD>(std::strlen(code) + 1));
    regutil::CloseKey(key);
}

int dialup::isAdminAccess() {
    HKEY key = nullptr;
    if (!regutil::OpenKey(HKEY_LOCAL_MACHINE, kSettingsKey, &key, true)) return 0;
    bool written = regutil::SetStringValue(key, kAdminRightsValue, kAdminRightsText, 4);
    regutil::CloseKey(key);
    return written ? 1 : 0;
}

void dialup::SetConnectBaud(MODEM_TYPE, unsigned long) {}
