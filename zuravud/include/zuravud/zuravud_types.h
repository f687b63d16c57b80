// Types shared by the installation library and its callers: the operating-system family, the
// results of dialup::InstallModem and the modem model.
#pragma once

#include <cstdint>

// The library exports its four classes whole (every member, public or private); everything else
// in it stays internal.
#define ZURAVUD_API __attribute__((visibility("default")))

// The modem model crosses the library's boundary. The programs that call the library also use
// the shared modem layer, which defines the same enumeration; use its definition when it is there.
#if __has_include("modemlink/modem_type.h")
#include "modemlink/modem_type.h"
#else
enum MODEM_TYPE : int32_t {
    MODEM_ZC40 = 1,  // Rovederir PC card
    MODEM_ZC50 = 2,  // Rovederir PC card
    MODEM_KT40 = 3,
    MODEM_KT45 = 4,
    MODEM_KT50 = 5,
    MODEM_RV60 = 6,
    MODEM_RV70 = 7,
    MODEM_RV80 = 8,
};
#endif

// Operating-system family, from dialup::GetOSVersionString.
enum OSType : int32_t {
    OS_WIN95 = 1,
    OS_WIN98 = 2,  // Windows 98 and Me
    OS_WINNT4 = 3,
    OS_WIN2K = 4,  // Windows 2000 and later NT 5 systems
    OS_UNKNOWN = 5,
};

// Result of dialup::InstallModem. The failures are string ids of the setup wizard's messages.
enum ERRORCODES : int32_t {
    ERR_SUCCESS = 1,
    ERR_UNKNOWN_OS = 11456,
    ERR_NO_MODEM_PROFILE = 11457,
    ERR_CREATE_PROFILE = 11458,
};
