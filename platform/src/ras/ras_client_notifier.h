// Delivery of a dial's progress notices to the program: a RASDIALFUNC called on a thread of the
// layer (notifier type 0) or a message posted to a window (type 0xFFFFFFFF).
#pragma once

#include <memory>

#include "win32_ras.h"
#include "zv/ras_service.h"

namespace zv::ras {

enum class NotifierKind { Function, Window };

// The message a window is posted: the one registered as "RasDialEvent", or WM_RASDIALEVENT when
// none can be registered.
UINT dialEventMessage();

// Hands the dial's session to a thread that delivers each "event" until "closed" or the end of
// the session.
void startNotifier(std::unique_ptr<MessageChannel> session, NotifierKind kind, LPVOID notifier);

}  // namespace zv::ras
