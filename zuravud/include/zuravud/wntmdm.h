// Windows NT 4 worker: writes the CDPD entry into the system phonebook file (replacing an entry
// of the same name in place and keeping the previous phonebook as "Rasphone.bak"), reads its DNS
// address back, and finds the modem that the system's modem installer set up.
#pragma once

#include <cstdio>

#include "win32_types.h"
#include "zuravud/zuravud_types.h"

class wntmdmTestAccess;

class ZURAVUD_API wntmdm {
public:
    wntmdm();
    ~wntmdm();
    wntmdm& operator=(const wntmdm& other) = default;

    // Paths in the system directory's "\Ras"; empty when `size` is too small.
    void wntPhbkPath(char* out, int size);
    void wntCDPDScriptPath(char* out, int size);
    void wntVurUDADScriptPath(char* out, int size);

    // Writes the entry `name`, replacing the first entry of that name or appending it. A null
    // port or DNS address keeps the old entry's; a null or empty script makes a PPP entry.
    bool wntFixConnection(const char* phonebook, const char* name, const char* device, const char* comPort,
                          const char* dns, const char* script, int speed);
    // The entry's "IpDnsAddress=" into `out` (room for 20 characters); `out` is untouched when
    // there is none. Always true.
    bool wntGetDNS(const char* name, char* out, int length);
    // Through the system's dial-up entry interface.
    bool wntSetDNS(const char* name, const char* dns, int length);

    // Installed modems under "SYSTEM\CurrentControlSet\Enum\Root\<subKey>".
    bool wntModemOnComPort(const char* subKey, const char* device, const char* manufacturer, const char* comPort);
    bool wntRovederirOnComPort(const char* comPort);

private:
    friend class wntmdmTestAccess;

    void ScanDialUpConnections(const char* phonebook, const char* name);
    void WriteConnection(FILE* file, const char* name, const char* device, const char* comPort, const char* dns,
                         const char* script, int speed);
    int UpdatePbkFile();

    int m_entryCount;
    int m_entryFirstLine;
    int m_entryEndLine;
    char m_dns[20];
    char m_port[8];
};
