// Window notices for readable sockets (WSAAsyncSelect): one background thread watches the
// registered sockets and posts each registration's message when a datagram is waiting. A notice
// disarms the socket until the next read re-arms it, as Winsock does.
#pragma once

#include "win32_types.h"

struct HWND__;
typedef HWND__* HWND;

namespace zv::net {

// events 0 removes the registration.
void registerNotices(int s, HWND window, UINT message, long events);
void forgetNotices(int s);
bool hasNotices(int s);

}  // namespace zv::net
