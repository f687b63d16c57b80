// Reaches the workers' private members, which the library exports with its classes, so that the
// tests can call the steps one by one and read the tables.
#pragma once

#include <cstdio>

#include "zuravud/dialup.h"

class w9xmdmTestAccess {
public:
    explicit w9xmdmTestAccess(w9xmdm& w) : w_(w) {}
    void openInf(FILE* file) { w_.m_inf = file; }
    void closeInf() {
        if (w_.m_inf) std::fclose(w_.m_inf);
        w_.m_inf = nullptr;
    }
    int findManufacturer() { return w_.m_mfgCount = w_.FindManufacturer(); }
    int findModems() { return w_.m_modelCount = w_.FindModems(); }
    bool findInstalledModems() { return w_.FindInstalledModems(); }
    int findDriverOrdNum(int instance) { return w_.FindDriverOrdNum(instance); }
    bool setModemSubKeyValue(int driver, char* subKey, char* name, int binary, char* data) {
        return w_.SetModemSubKeyValue(driver, subKey, name, binary, data);
    }
    bool addRegKeys(const char* section, int driver) { return w_.AddRegKeys(section, driver); }
    void getHexData(const char* data, BYTE* out, int* count) { w_.GetHexData(data, out, count); }
    void findScriptPath(char* out) { w_.FindScriptPath(out); }
    bool createDialupConnection(const char* name, const BYTE* record, const char* script, bool logon) {
        return w_.CreateDialupConnection(name, record, script, logon);
    }

    int mfgCount() const { return w_.m_mfgCount; }
    int modelCount() const { return w_.m_modelCount; }
    int installedCount() const { return w_.m_installedCount; }
    int installedNum(int i) const { return w_.m_installedNum[i]; }
    int modelMfg(int i) const { return w_.m_modelMfg[i]; }
    int addRegCount() const { return w_.m_addRegCount; }
    const char* addReg(int i) const { return w_.m_addReg[i]; }
    const char* mfgKey(int i) const { return w_.m_mfgKey[i]; }
    const char* mfgSection(int i) const { return w_.m_mfgSection[i]; }
    const char* modelKey(int i) const { return w_.m_modelKey[i]; }
    const char* modelSection(int i) const { return w_.m_modelSection[i]; }
    const char* modelHwId(int i) const { return w_.m_modelHwId[i]; }
    const char* modelCompatId(int i) const { return w_.m_modelCompatId[i]; }
    const char* instDesc(int i) const { return w_.m_instDesc[i]; }
    const char* instAttachedTo(int i) const { return w_.m_instAttachedTo[i]; }
    const char* instDriver(int i) const { return w_.m_instDriver[i]; }

private:
    w9xmdm& w_;
};

class wntmdmTestAccess {
public:
    explicit wntmdmTestAccess(wntmdm& w) : w_(w) {}
    void scan(const char* phonebook, const char* name) { w_.ScanDialUpConnections(phonebook, name); }
    int updatePbkFile() { return w_.UpdatePbkFile(); }
    int entryCount() const { return w_.m_entryCount; }
    int firstLine() const { return w_.m_entryFirstLine; }
    int endLine() const { return w_.m_entryEndLine; }
    const char* dns() const { return w_.m_dns; }
    const char* port() const { return w_.m_port; }

private:
    wntmdm& w_;
};

class dialupTestAccess {
public:
    explicit dialupTestAccess(dialup& d) : d_(d) {}
    void setOsType(OSType os) { d_.m_osType = os; }
    OSType osType() const { return d_.m_osType; }
    void runOnce(char* command) { d_.RunOnce(command); }
    void getMdmStr(MODEM_TYPE type, char* out) { d_.GetMdmStr(type, out); }
    bool w9xModemInstalled(const char* port, MODEM_TYPE type) { return d_.w9xModemInstalled(port, type, 19200); }

private:
    dialup& d_;
};
