#include "zv/tty_read_timeouts.h"

#include <algorithm>

namespace zv {
namespace {

constexpr DWORD kMaxDword = 0xffffffffu;
// Longer than any wait worth timing (about 34 years); beyond it a wait has no limit. Keeps
// multiplier × count and the conversion to nanoseconds clear of overflow.
constexpr uint64_t kUnlimitedMs = uint64_t{1} << 40;

std::optional<std::chrono::nanoseconds> limit(uint64_t ms, Clock& clock) {
    if (ms >= kUnlimitedMs) return std::nullopt;
    return clock.toHost(ms);
}

}  // namespace

TtyReadPlan planTtyRead(const COMMTIMEOUTS& t, DWORD count, Clock& clock) {
    TtyReadPlan plan;
    if (t.ReadIntervalTimeout == kMaxDword && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0) {
        plan.returnAtOnce = true;
        return plan;
    }
    if (t.ReadIntervalTimeout == kMaxDword && t.ReadTotalTimeoutMultiplier == kMaxDword &&
        t.ReadTotalTimeoutConstant > 0 && t.ReadTotalTimeoutConstant < kMaxDword) {
        plan.returnOnAnyByte = true;
        plan.total = clock.toHost(t.ReadTotalTimeoutConstant);
        return plan;
    }
    if (t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0)
        plan.total = limit(uint64_t{t.ReadTotalTimeoutMultiplier} * count + t.ReadTotalTimeoutConstant, clock);
    if (t.ReadIntervalTimeout != 0) plan.interval = limit(t.ReadIntervalTimeout, clock);
    return plan;
}

TtyReadStep nextTtyReadStep(const TtyReadPlan& plan, DWORD got, DWORD count, std::chrono::nanoseconds elapsed,
                            std::chrono::nanoseconds sinceLastByte) {
    using std::chrono::nanoseconds;
    if (got >= count || plan.returnAtOnce || (plan.returnOnAnyByte && got > 0)) return {true, std::nullopt};
    std::optional<nanoseconds> wait;
    if (plan.total) wait = *plan.total - elapsed;
    if (plan.interval && got > 0) {
        nanoseconds left = *plan.interval - sinceLastByte;
        wait = wait ? std::min(*wait, left) : left;
    }
    if (wait && *wait <= nanoseconds::zero()) return {true, std::nullopt};
    return {false, wait};
}

std::optional<std::chrono::nanoseconds> ttyWriteLimit(const COMMTIMEOUTS& t, DWORD count, Clock& clock) {
    if (t.WriteTotalTimeoutMultiplier == 0 && t.WriteTotalTimeoutConstant == 0) return std::nullopt;
    return limit(uint64_t{t.WriteTotalTimeoutMultiplier} * count + t.WriteTotalTimeoutConstant, clock);
}

}  // namespace zv
