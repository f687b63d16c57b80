// Watches the data stream of a call for the ways back to command mode:
//   guarded escape   silence of at least the guard time, "+++" (each '+' within the guard time of
//                    the previous one), then silence of the guard time;
//   SLIP escape      a SLIP frame holding "+++": C0 '+' '+' '+' C0, regardless of timing;
//   immediate        "+++" directly followed by "AT": command mode at once, and the "AT..." that
//                    follows is a command line (so "+++ATH0\r" hangs up).
#pragma once

#include <optional>

#include "clock.h"

namespace modemsim {

enum class EscapeEvent {
    None,
    Escape,             // back to command mode
    EscapeWithCommand,  // back to command mode; this byte starts a command line
};

class EscapeDetector {
public:
    explicit EscapeDetector(Millis guard) : guard_(guard) {}

    // Entering data mode counts as the last activity on the line.
    void start(Millis now);
    EscapeEvent feed(char c, Millis now);
    // Completes a guarded escape once the trailing silence has lasted the guard time.
    bool poll(Millis now);
    std::optional<Millis> deadline() const;

private:
    Millis guard_;
    Millis lastByte_{0};
    int guardedPluses_ = 0;  // pluses of a sequence that began after a guard silence
    Millis thirdPlusAt_{0};
    int plainPluses_ = 0;  // consecutive pluses, for "+++AT"
    int slipState_ = 0;    // 0 nothing, 1 after C0, 2..4 after C0 and 1..3 pluses
};

}  // namespace modemsim
