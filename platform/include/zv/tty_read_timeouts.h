// The read and write time-out rules of a serial port (COMMTIMEOUTS), apart from the waiting
// itself, so that they can be checked case by case.
//
// A read of N bytes ends when N bytes have arrived, or:
// - interval time-out I (non-zero): when more than I ms pass between two bytes; the interval is
//   timed from the first byte on, so it never ends a read that has received nothing;
// - total time-out (multiplier × N + constant, when either is non-zero): when that much time has
//   passed since the read began;
// - I = MAXDWORD with both total values zero: at once, with whatever had already arrived;
// - I = MAXDWORD, multiplier = MAXDWORD, 0 < constant < MAXDWORD: as soon as any byte is there
//   (at once if some already are), or after the constant with nothing;
// - all three zero: only when N bytes have arrived.
// A read that ends on a time-out succeeds with the bytes it got. Durations are program time and
// become host time through the clock, so an installation's time scale applies.
#pragma once

#include <chrono>
#include <optional>

#include "win32_comm.h"
#include "zv/clock.h"

namespace zv {

struct TtyReadPlan {
    bool returnAtOnce = false;         // hand out what is there and never wait
    bool returnOnAnyByte = false;      // end as soon as at least one byte is there
    std::optional<std::chrono::nanoseconds> total;     // from the start of the read
    std::optional<std::chrono::nanoseconds> interval;  // from the last byte, once one came
};

TtyReadPlan planTtyRead(const COMMTIMEOUTS& timeouts, DWORD count, Clock& clock);

// What a read does after taking in what had arrived: stop, or wait for more at most `wait`
// (nullopt: without limit).
struct TtyReadStep {
    bool stop = false;
    std::optional<std::chrono::nanoseconds> wait;
};

// `elapsed` is the time since the read began, `sinceLastByte` the time since the last byte came
// (meaningful only when got > 0).
TtyReadStep nextTtyReadStep(const TtyReadPlan& plan, DWORD got, DWORD count, std::chrono::nanoseconds elapsed,
                            std::chrono::nanoseconds sinceLastByte);

// The total time a write of `count` bytes may take (WriteTotalTimeoutMultiplier × count +
// WriteTotalTimeoutConstant), or nullopt when both are zero and a write waits as long as needed.
std::optional<std::chrono::nanoseconds> ttyWriteLimit(const COMMTIMEOUTS& timeouts, DWORD count, Clock& clock);

}  // namespace zv
