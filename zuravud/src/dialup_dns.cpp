// The facade's DNS members: dispatch on the system, and each system's way of reading and writing
// the entry's DNS address.
#include <cstring>

#include "model_table.h"
#include "text_util.h"
#include "w9x_connection_records.h"
#include "zuravud/dialup.h"

using namespace zuravud;

namespace {

constexpr int kDnsTextSize = 20;

// The 9x profile key of a model's connection, or nullptr for KT45 and unknown values.
const char* w9xProfileKey(MODEM_TYPE type) {
    const ModelInfo* model = findModel(type);
    if (!model || !model->connection) return nullptr;
    return model->pcCard ? kRovederirProfileKey : kZededarProfileKey;
}

}  // namespace

bool dialup::GetDnsIpAddr(char* dns, MODEM_TYPE type, bool ppp, bool logon) {
    switch (m_osType) {
        case OS_WIN95:
        case OS_WIN98: return w9xGetDnsIpAddr(dns, type, ppp, logon);
        case OS_WINNT4: return wntGetDnsIpAddr(dns, type, ppp);
        case OS_WIN2K: return w2kGetDnsIpAddr(dns, type, ppp);
        default: return false;
    }
}

bool dialup::SetDnsIpAddr(const char* dns, MODEM_TYPE type, bool ppp) {
    switch (m_osType) {
        case OS_WIN95:
        case OS_WIN98: return w9xSetDnsIpAddr(dns, type);
        case OS_WINNT4: return wntSetDnsIpAddr(dns, type, ppp);
        case OS_WIN2K: return w2kSetDnsIpAddr(dns, type, ppp);
        default: return false;
    }
}

// ---- Windows 9x --------------------------------------------------------------------------------

bool dialup::w9xGetDnsIpAddr(char* dns, MODEM_TYPE type, bool ppp, bool logon) {
    const ModelInfo* model = findModel(type);
    const char* profileKey = w9xProfileKey(type);
    if (profileKey) {
        bool read = m_w9x.w9xGetDns(profileKey, kIpValue, dns);
        // Written anew with the current PPP/script choice (the Rovederir connection only when missing).
        if (!read || !model->pcCard) {
            bool created = false;
            if (model->pcCard) {
                created = m_w9x.w9xCreateRovederirCDPD(kRovederirConnection);
            } else {
                switch (type) {
                    case MODEM_KT40:
                        created = ppp ? m_w9x.w9xCreatePPPZededarCDPD_KT40(kZededarConnection, logon)
                                      : m_w9x.w9xCreateZededarCDPD_KT40(kZededarConnection);
                        break;
                    case MODEM_KT50:
                        created = ppp ? m_w9x.w9xCreatePPPZededarCDPD_KT50(kZededarConnection, logon)
                                      : m_w9x.w9xCreateZededarCDPD_KT50(kZededarConnection);
                        break;
                    case MODEM_RV60:
                        created = ppp ? m_w9x.w9xCreatePPPZededarCDPD_RV60(kZededarConnection, logon)
                                      : m_w9x.w9xCreateZededarCDPD_RV60(kZededarConnection);
                        break;
                    case MODEM_RV70:
                        created = ppp ? m_w9x.w9xCreatePPPZededarCDPD_RV7x(kZededarConnection, logon)
                                      : m_w9x.w9xCreateZededarCDPD_RV7x(kZededarConnection);
                        break;
                    default:
                        created = ppp ? m_w9x.w9xCreatePPPZededarCDPD_RV80(kZededarConnection, logon)
                                      : m_w9x.w9xCreateZededarCDPD_RV80(kZededarConnection);
                        break;
                }
            }
            (void)created;
        }
        if (!read) return false;  // the connection was missing or broken: it exists now
    }
    // The address read (or, for KT45, the caller's text) goes back into the rewritten connection.
    char copy[kDnsTextSize];
    copyText(copy, sizeof copy, dns);
    return w9xSetDnsIpAddr(copy, type);
}

bool dialup::w9xSetDnsIpAddr(const char* dns, MODEM_TYPE type) {
    const char* profileKey = w9xProfileKey(type);
    if (!profileKey) return true;
    // w9xSetDns splits its text in place; the caller's text stays as it is.
    char copy[kDnsTextSize];
    copyText(copy, sizeof copy, dns);
    return m_w9x.w9xSetDns(profileKey, kIpValue, copy);
}

bool dialup::w9xGetDnsOnly(char* dns, MODEM_TYPE type) {
    const char* profileKey = w9xProfileKey(type);
    if (!profileKey) return false;
    return m_w9x.w9xGetDns(profileKey, kIpValue, dns);
}

// ---- Windows NT 4 ------------------------------------------------------------------------------

bool dialup::wntGetDnsIpAddr(char* dns, MODEM_TYPE type, bool ppp) {
    const ModelInfo* model = findModel(type);
    // KT45 has no CDPD entry: nothing is read or rewritten.
    if (!model || !model->connection) return false;
    m_wnt.wntPhbkPath(m_pbkPath, sizeof m_pbkPath);
    if (type == MODEM_RV60)
        m_wnt.wntVurUDADScriptPath(m_scriptPath, sizeof m_scriptPath);
    else
        m_wnt.wntCDPDScriptPath(m_scriptPath, sizeof m_scriptPath);
    m_wnt.wntFixConnection(m_pbkPath, model->connection, model->ntDevice, nullptr, nullptr, EntryScript(type, ppp),
                           model->speed);
    return m_wnt.wntGetDNS(model->connection, dns, kDnsTextSize);
}

bool dialup::wntSetDnsIpAddr(const char* dns, MODEM_TYPE type, bool ppp) {
    const ModelInfo* model = findModel(type);
    if (!model || !model->connection) return false;
    m_wnt.wntPhbkPath(m_pbkPath, sizeof m_pbkPath);
    if (type == MODEM_RV60)
        m_wnt.wntVurUDADScriptPath(m_scriptPath, sizeof m_scriptPath);
    else
        m_wnt.wntCDPDScriptPath(m_scriptPath, sizeof m_scriptPath);
    m_wnt.wntFixConnection(m_pbkPath, model->connection, model->ntDevice, nullptr, dns ? dns : "",
                           EntryScript(type, ppp), model->speed);
    return true;
}

// ---- Windows 2000 ------------------------------------------------------------------------------

bool dialup::w2kGetDnsIpAddr(char* dns, MODEM_TYPE type, bool) {
    const ModelInfo* model = findModel(type);
    if (!model || !model->connection) return false;
    return m_w2k.w2kGetDNS(model->connection, dns, kDnsTextSize);
}

bool dialup::w2kSetDnsIpAddr(const char* dns, MODEM_TYPE type, bool) {
    const ModelInfo* model = findModel(type);
    if (!model || !model->connection) return false;
    return m_w2k.w2kSetDNS(model->connection, dns, kDnsTextSize);
}
