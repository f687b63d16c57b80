// Windows 2000 worker: creates or overwrites the CDPD entry through the system's dial-up entry
// interface (keeping its DNS address), and finds and repairs the installed modem. No state.
#pragma once

#include "zuravud/zuravud_types.h"

class ZURAVUD_API w2kmdm {
public:
    w2kmdm();
    ~w2kmdm();
    w2kmdm& operator=(const w2kmdm& other) = default;

    // Only the entry name, the device and the script are used; a null or empty script makes a
    // PPP entry.
    bool w2kFixConnection(const char* phonebook, const char* name, const char* device, const char* comPort,
                          const char* dns, const char* script, int speed);
    bool w2kGetDNS(const char* name, char* out, int length);
    bool w2kSetDNS(const char* name, const char* dns, int length);

    // Finds the installed modem named `device` and points it at `comPort` (maximum speed 19200).
    bool w2kModemOnComPort(const char* device, const char* manufacturer, const char* comPort);
    // Finds the Rovederir card's modem on `comPort`; changes nothing.
    bool w2kRovederirOnComPort(const char* comPort, unsigned long baudRate);

    void w2kCDPDScriptPath(char* out, int size);
    void w2kVurUDADScriptPath(char* out, int size);
};
