// The one clock behind every wait of the layer: Sleep, GetTickCount, timers, serial and socket
// time-outs, WaitForSingleObject. The installation's time scale shortens every wait; tick counts
// advance in the programs' own (unscaled) milliseconds, so a program sees the times it asked for.
//
// Tests of timing rules install a FakeClock: sleeping then only advances the tick count.
#pragma once

#include <chrono>
#include <functional>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zv {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds in program time since an arbitrary start.
    virtual uint64_t nowMs() = 0;
    // Blocks for the given program time.
    virtual void sleepMs(uint64_t ms) = 0;
    // The host duration that stands for the given program time (for poll, condition waits).
    virtual std::chrono::nanoseconds toHost(uint64_t ms) = 0;
};

// The clock of this process (a scaled real clock unless a test installed another).
Clock& clock();
// Installs a clock for tests; nullptr restores the real clock. The caller keeps ownership.
void setClock(Clock* clock);

// A real clock whose program time runs 1/scale times faster than host time.
class ScaledClock : public Clock {
public:
    explicit ScaledClock(double scale);
    uint64_t nowMs() override;
    void sleepMs(uint64_t ms) override;
    std::chrono::nanoseconds toHost(uint64_t ms) override;
    double scale() const { return scale_; }

private:
    double scale_;
    std::chrono::steady_clock::time_point start_;
};

// A clock that never blocks: sleeping advances the time and is recorded.
class FakeClock : public Clock {
public:
    explicit FakeClock(uint64_t startMs = 1000000) : now_(startMs) {}
    uint64_t nowMs() override;
    void sleepMs(uint64_t ms) override;
    std::chrono::nanoseconds toHost(uint64_t) override { return std::chrono::nanoseconds(0); }
    void advance(uint64_t ms);
    // Every sleep, in order.
    std::vector<uint64_t> sleeps();
    void clearSleeps();
    // Called after each sleep (outside the clock's lock), e.g. to record a timeline.
    std::function<void(uint64_t ms)> onSleep;

private:
    std::mutex mutex_;
    uint64_t now_;
    std::vector<uint64_t> sleeps_;
};

}  // namespace zv
