// The facade's modem installation and connection repair, dispatched to the worker of the system.
#include "model_table.h"
#include "regutil.h"
#include "settings_keys.h"
#include "zuravud/dialup.h"

using namespace zuravud;

namespace {
bool knownSystem(OSType os) { return os >= OS_WIN95 && os <= OS_WIN2K; }
bool is9x(OSType os) { return os == OS_WIN95 || os == OS_WIN98; }
}  // namespace

ERRORCODES dialup::InstallModem(const char* comPort, MODEM_TYPE type, bool ppp, char* restartCommand,
                                unsigned long baudRate, const char* restartMessage) {
    if (ConsumeRestartFlag()) {
        // The wizard's call after the restart: the profile was created before it.
        HKEY key = nullptr;
        if (regutil::OpenKey(HKEY_LOCAL_MACHINE, kSettingsKey, &key, true)) {
            regutil::SetDwordValue(key, kRestartValue, 0);
            regutil::CloseKey(key);
        }
        return ERR_SUCCESS;
    }
    SaveInstallValues(comPort, type, ppp);
    if (!knownSystem(m_osType)) return ERR_UNKNOWN_OS;

    const ModelInfo* model = findModel(type);
    if (m_osType == OS_WINNT4) {
        if (!model) return ERR_NO_MODEM_PROFILE;
        if (model->pcCard) return m_wnt.wntRovederirOnComPort(comPort) ? ERR_SUCCESS : ERR_NO_MODEM_PROFILE;
        bool found = m_wnt.wntModemOnComPort(model->ntSubKey, model->ntDevice, kManufacturer, comPort) ||
                     m_wnt.wntModemOnComPort(kGenericModemSubKey, model->ntDevice, kManufacturer, comPort);
        return found ? ERR_SUCCESS : ERR_NO_MODEM_PROFILE;
    }
    if (m_osType == OS_WIN2K) {
        if (!model) return ERR_NO_MODEM_PROFILE;
        if (model->pcCard) return m_w2k.w2kRovederirOnComPort(comPort, baudRate) ? ERR_SUCCESS : ERR_NO_MODEM_PROFILE;
        for (int i = 0; i < model->w2kDeviceCount; ++i) {
            if (m_w2k.w2kModemOnComPort(model->w2kDevices[i], kManufacturer, comPort)) return ERR_SUCCESS;
        }
        return ERR_NO_MODEM_PROFILE;
    }
    if (w9xModemInstalled(comPort, type, baudRate)) return ERR_SUCCESS;
    if (!w9xCreateModem(comPort, type, baudRate)) return ERR_CREATE_PROFILE;
    SetRestart();
    Shutdown(EWX_REBOOT, true, restartCommand, restartMessage);
    return ERR_SUCCESS;
}

bool dialup::w9xModemInstalled(const char* comPort, MODEM_TYPE type, unsigned long baudRate) {
    const ModelInfo* model = findModel(type);
    if (!model) return false;
    for (int i = 0; i < model->w9xNameCount; ++i) {
        if (!m_w9x.w9xHasMdmEntryOnComPort(model->w9xNames[i], comPort, baudRate)) return false;
    }
    return true;
}

bool dialup::w9xCreateModem(const char* comPort, MODEM_TYPE type, unsigned long baudRate) {
    const ModelInfo* model = findModel(type);
    if (!model) return false;
    bool created = true;
    for (int i = 0; i < model->w9xNameCount; ++i) {
        if (!m_w9x.w9xCreateModem(model->infFile, model->w9xNames[i], comPort, baudRate)) created = false;
    }
    return created;
}

const char* dialup::EntryScript(MODEM_TYPE type, bool ppp) {
    const ModelInfo* model = findModel(type);
    if (!model) return nullptr;
    return (model->pcCard || !ppp) ? m_scriptPath : nullptr;
}

void dialup::UpdateModemRegistry(const char* comPort, MODEM_TYPE type, bool ppp, unsigned long baudRate) {
    if (ConsumeRestartFlag()) return;
    if (!knownSystem(m_osType)) return;
    if (is9x(m_osType)) {
        m_w9x.w9xUpdateModemReg(comPort, baudRate, type);
        return;
    }
    const ModelInfo* model = findModel(type);
    if (!model || !model->connection) return;  // KT45 has no CDPD connection
    if (m_osType == OS_WINNT4) {
        m_wnt.wntPhbkPath(m_pbkPath, sizeof m_pbkPath);
        if (type == MODEM_RV60)
            m_wnt.wntVurUDADScriptPath(m_scriptPath, sizeof m_scriptPath);
        else
            m_wnt.wntCDPDScriptPath(m_scriptPath, sizeof m_scriptPath);
        m_wnt.wntFixConnection(m_pbkPath, model->connection, model->ntDevice, comPort, nullptr,
                               EntryScript(type, ppp), model->speed);
        return;
    }
    if (type == MODEM_RV60)
        m_w2k.w2kVurUDADScriptPath(m_scriptPath, sizeof m_scriptPath);
    else
        m_w2k.w2kCDPDScriptPath(m_scriptPath, sizeof m_scriptPath);
    const char* device = model->pcCard ? kRovederirCdpdDevice : model->w2kDevices[0];
    m_w2k.w2kFixConnection(m_pbkPath, model->connection, device, comPort, nullptr, EntryScript(type, ppp),
                           model->speed);
}
