// Windows 95/98/Me worker: writes modem profiles from the maker's INF files, creates the CDPD
// dial-up connections in the registry and reads and writes their DNS address.
//
// Every table has a fixed size (100 entries of 256 characters), so reading an INF file allocates
// nothing. The tables keep the last INF's models and the last scan of the installed modems between
// calls; the members that use them rebuild them first. One thread at a time.
#pragma once

#include <cstdio>

#include "win32_types.h"
#include "win32_registry.h"
#include "zuravud/zuravud_types.h"

class w9xmdmTestAccess;

class ZURAVUD_API w9xmdm {
public:
    static constexpr int kTableEntries = 100;
    static constexpr int kTextSize = 256;
    static constexpr int kAddressRecordSize = 316;
    using TextTable = char[kTableEntries][kTextSize];

    w9xmdm();
    ~w9xmdm();
    w9xmdm& operator=(const w9xmdm& other) = default;

    // Modem profiles (registry under HKEY_LOCAL_MACHINE).
    // Installs every model of the INF file (in the Windows INF folder) whose display name is
    // `modelName`. False only when the INF file cannot be opened.
    bool w9xCreateModem(const char* infFile, const char* modelName, const char* comPort, unsigned long baudRate);
    // True when the first installed modem named `modelName` is attached to `comPort`; a modem of
    // that name on another port is removed (instance and driver key) and the result is false.
    bool w9xHasMdmEntryOnComPort(const char* modelName, const char* comPort, unsigned long baudRate);
    // Points an installed Rovederir profile at `comPort` (the other arguments are not used).
    void w9xUpdateModemReg(const char* comPort, unsigned long baudRate, MODEM_TYPE type);

    // Dial-up connections (registry under HKEY_CURRENT_USER "RemoteAccess").
    bool w9xCreateZededarCDPD_KT40(const char* name);
    bool w9xCreatePPPZededarCDPD_KT40(const char* name, bool logon);
    bool w9xCreateZededarCDPD_KT50(const char* name);
    bool w9xCreatePPPZededarCDPD_KT50(const char* name, bool logon);
    bool w9xCreateZededarCDPD_RV60(const char* name);
    bool w9xCreatePPPZededarCDPD_RV60(const char* name, bool logon);
    bool w9xCreateZededarCDPD_RV7x(const char* name);
    bool w9xCreatePPPZededarCDPD_RV7x(const char* name, bool logon);
    bool w9xCreateZededarCDPD_RV80(const char* name);
    bool w9xCreatePPPZededarCDPD_RV80(const char* name, bool logon);
    bool w9xCreateRovederirCDPD(const char* name);

    // DNS address of a connection, kept in bytes 12 to 15 of its "IP" record (byte 15 holds the
    // first number). `out` has room for 20 characters. w9xSetDns splits `address` in place.
    bool w9xGetDns(const char* profileKey, const char* valueName, char* out);
    bool w9xSetDns(const char* profileKey, const char* valueName, char* address);

private:
    friend class w9xmdmTestAccess;

    int FindManufacturer();
    int FindModems();
    bool FindInstalledModems();
    int CreateThisModem(const char* modelName, const char* comPort, unsigned long baudRate);
    int FindDriverOrdNum(int instanceNumber);
    bool RegMdmEnum(int slot, int matchCount, int instanceNumber, int driverNumber);
    bool RegMdmSystem(int slot, const char* comPort, int driverNumber, unsigned long baudRate);
    bool RegMdmDefault(int slot, int driverNumber);
    void InfAddReg(int slot, int driverNumber);
    bool AddRegKeys(const char* section, int driverNumber);
    bool SetModemSubKeyValue(int driverNumber, char* subKey, char* valueName, int binary, char* data);
    void GetHexData(const char* data, BYTE* out, int* count);
    bool ExtraHKLMKey4Power();
    void SetConnectBaud(unsigned long baudRate, HKEY driverKey);
    // Display names of a model slot, looked up in [Strings] (empty when missing).
    void SlotNames(int slot, char* mfgName, char* modelName);

    bool CreateDialupConnection(const char* name, const BYTE* addressRecord, const char* scriptFile, bool logon);
    void FindScriptPath(char* out);

    int m_mfgCount;
    int m_modelCount;
    int m_modelMfg[kTableEntries];
    int m_installedCount;
    int m_installedNum[kTableEntries];
    int m_addRegCount;
    char m_line[kTextSize];
    TextTable m_mfgKey;
    TextTable m_mfgSection;
    TextTable m_modelKey;
    TextTable m_modelSection;
    TextTable m_modelHwId;
    TextTable m_modelCompatId;
    TextTable m_instHwId;
    TextTable m_instMfg;
    TextTable m_instDesc;
    TextTable m_instDriver;
    TextTable m_instAttachedTo;
    TextTable m_instDriverDesc;
    char m_infPath[kTextSize];
    TextTable m_addReg;
    FILE* m_inf;
};
