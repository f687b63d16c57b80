// The exports of ICMP.DLL, for the module table (loaded_modules.cpp) and the layer's tests.
#pragma once

#include "win32_net.h"

namespace zv::net {

HANDLE WINAPI IcmpCreateFile();
BOOL WINAPI IcmpCloseHandle(HANDLE icmp);
// One echo request; returns 1 with the reply record filled, or 0 with the last error set to the
// IP status (IP_REQ_TIMED_OUT, IP_BAD_DESTINATION, ...), ERROR_INVALID_HANDLE,
// ERROR_INVALID_PARAMETER or ERROR_INSUFFICIENT_BUFFER (a reply buffer smaller than one reply
// record plus the request's data plus 8 bytes).
DWORD WINAPI IcmpSendEcho(HANDLE icmp, IPAddr destination, LPVOID requestData, WORD requestSize,
                          PIP_OPTION_INFORMATION requestOptions, LPVOID replyBuffer, DWORD replySize,
                          DWORD timeout);

}  // namespace zv::net
