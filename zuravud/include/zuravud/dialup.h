// The installation library's boundary. The setup wizard and the configuration tool keep one
// `dialup` object in static storage (it is large: the 9x worker's tables take about 350 KB) and
// call its public members from one thread at a time.
//
// At construction the object detects the operating system once; every operation dispatches on
// that result to the worker of that system. The library keeps no state between processes except
// what it writes to the registry and to the system's modem and dial-up configuration; the
// installation choices live under HKEY_LOCAL_MACHINE "Software\Diduvav Ura\Zededar 4-2\Zurazed".
//
// Strings are single-byte and NUL-terminated; output buffers belong to the caller.
#pragma once

#include "win32_types.h"
#include "zuravud/w2kmdm.h"
#include "zuravud/w9xmdm.h"
#include "zuravud/wntmdm.h"
#include "zuravud/zuravud_types.h"

class dialupTestAccess;

class ZURAVUD_API dialup {
public:
    dialup();
    ~dialup();
    dialup& operator=(const dialup& other) = default;

    OSType GetOSVersionString();

    // Checks (NT 4, 2000) or creates (9x) the modem profile of `type` on `comPort` and records the
    // choices. On 9x a new profile restarts Windows: `restartCommand` (room for 15 more
    // characters) is extended and stored as the RunOnce command, and `restartMessage` is shown.
    ERRORCODES InstallModem(const char* comPort, MODEM_TYPE type, bool ppp, char* restartCommand,
                            unsigned long baudRate, const char* restartMessage);
    // Creates or repairs the dial-up entry of `type`.
    void UpdateModemRegistry(const char* comPort, MODEM_TYPE type, bool ppp, unsigned long baudRate);
    // DNS address of the entry; `dns` has room for 20 characters. `logon` is the 9x "log on to
    // the network" choice for PPP connections.
    bool GetDnsIpAddr(char* dns, MODEM_TYPE type, bool ppp, bool logon);
    bool SetDnsIpAddr(const char* dns, MODEM_TYPE type, bool ppp);
    // 9x: reads the address without creating or rewriting anything.
    bool w9xGetDnsOnly(char* dns, MODEM_TYPE type);

    // Installation settings. Sizes are in/out byte counts as for RegQueryValueEx.
    bool GetSavedValues(char* comPort, DWORD* comPortSize, MODEM_TYPE* type, DWORD* ppp, DWORD* pppSize,
                        DWORD* baudRate, DWORD* baudRateSize);
    void SaveValues(const char* comPort, DWORD comPortBytes, const char* modelCode, DWORD modelCodeBytes);
    void SaveProtocol(bool ppp);
    // True once after SetRestart: the pending flag is consumed.
    bool IsRestart();
    void SetRestart();
    void CleanupReg();

    // Shows `message`, optionally stores the RunOnce command, then asks the system to restart
    // (ExitWindowsEx with `flags`). The result is ExitWindowsEx's.
    bool Shutdown(UINT flags, bool storeCommand, char* command, const char* message);
    // 1 when the user may write the installation settings (HKEY_LOCAL_MACHINE), else 0.
    int isAdminAccess();

private:
    friend class dialupTestAccess;

    bool ConsumeRestartFlag();
    void SaveInstallValues(const char* comPort, MODEM_TYPE type, bool ppp);
    void RunOnce(char* command);
    void GetMdmStr(MODEM_TYPE type, char* out);
    void SetConnectBaud(MODEM_TYPE type, unsigned long baudRate);
    bool w9xModemInstalled(const char* comPort, MODEM_TYPE type, unsigned long baudRate);
    bool w9xCreateModem(const char* comPort, MODEM_TYPE type, unsigned long baudRate);
    bool w9xGetDnsIpAddr(char* dns, MODEM_TYPE type, bool ppp, bool logon);
    bool w9xSetDnsIpAddr(const char* dns, MODEM_TYPE type);
    bool wntGetDnsIpAddr(char* dns, MODEM_TYPE type, bool ppp);
    bool wntSetDnsIpAddr(const char* dns, MODEM_TYPE type, bool ppp);
    bool w2kGetDnsIpAddr(char* dns, MODEM_TYPE type, bool ppp);
    bool w2kSetDnsIpAddr(const char* dns, MODEM_TYPE type, bool ppp);
    // The NT 4 / 2000 script path of a model and the PPP choice (null for a PPP entry).
    const char* EntryScript(MODEM_TYPE type, bool ppp);

    w9xmdm m_w9x;
    wntmdm m_wnt;
    w2kmdm m_w2k;
    OSType m_osType;
    char m_pbkPath[256];
    char m_scriptPath[256];
};
