// Where the modem tells the rest of the emulator about calls. The dial handler reports a call
// that connected and a call that ended; a network side (such as a status service that answers
// only while a call is up) hooks in here.
#pragma once

#include <string>

#include "clock.h"

namespace modemsim {

struct CallInfo {
    std::string number;  // as dialled, without the T or P
    int mode = 0;        // register 46 when the call was placed
    int rate = 0;        // port speed of the call
};

class CallHook {
public:
    virtual ~CallHook() = default;
    virtual void connected(const CallInfo& call, Millis now) = 0;
    virtual void hungUp(const CallInfo& call, Millis now) = 0;
};

}  // namespace modemsim
