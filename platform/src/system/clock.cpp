#include "zv/clock.h"

#include <atomic>
#include <memory>
#include <cmath>
#include <thread>

#include "zv/root.h"

namespace zv {
namespace {

std::atomic<Clock*> installed{nullptr};

ScaledClock*& realClockSlot() {
    static ScaledClock* clock = nullptr;
    return clock;
}

std::mutex& realClockMutex() {
    static std::mutex m;
    return m;
}

// Clocks handed out before a change of root stay valid (a thread may still sleep on one): they are
// kept here until the process ends.
std::vector<std::unique_ptr<ScaledClock>>& retiredClocks() {
    static auto* clocks = new std::vector<std::unique_ptr<ScaledClock>>;
    return *clocks;
}

void dropRealClock() {
    std::lock_guard lock(realClockMutex());
    if (realClockSlot()) retiredClocks().emplace_back(realClockSlot());
    realClockSlot() = nullptr;
}

}  // namespace

ScaledClock::ScaledClock(double scale) : scale_(scale > 0 ? scale : 1.0), start_(std::chrono::steady_clock::now()) {}

uint64_t ScaledClock::nowMs() {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    double ms = std::chrono::duration<double, std::milli>(elapsed).count() / scale_;
    return static_cast<uint64_t>(ms);
}

void ScaledClock::sleepMs(uint64_t ms) { std::this_thread::sleep_for(toHost(ms)); }

std::chrono::nanoseconds ScaledClock::toHost(uint64_t ms) {
    return std::chrono::nanoseconds(static_cast<int64_t>(std::llround(static_cast<double>(ms) * 1e6 * scale_)));
}

uint64_t FakeClock::nowMs() {
    std::lock_guard lock(mutex_);
    return now_;
}

void FakeClock::sleepMs(uint64_t ms) {
    std::function<void(uint64_t)> hook;
    {
        std::lock_guard lock(mutex_);
        now_ += ms;
        sleeps_.push_back(ms);
        hook = onSleep;
    }
    if (hook) hook(ms);
}

void FakeClock::advance(uint64_t ms) {
    std::lock_guard lock(mutex_);
    now_ += ms;
}

std::vector<uint64_t> FakeClock::sleeps() {
    std::lock_guard lock(mutex_);
    return sleeps_;
}

void FakeClock::clearSleeps() {
    std::lock_guard lock(mutex_);
    sleeps_.clear();
}

Clock& clock() {
    if (Clock* c = installed.load()) return *c;
    static std::once_flag once;
    std::call_once(once, [] { addRootChangeListener(dropRealClock); });
    double scale = currentRoot().config().timeScale;
    std::lock_guard lock(realClockMutex());
    ScaledClock*& slot = realClockSlot();
    if (!slot) slot = new ScaledClock(scale);
    return *slot;
}

void setClock(Clock* c) { installed.store(c); }

}  // namespace zv
