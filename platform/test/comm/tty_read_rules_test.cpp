// The COMMTIMEOUTS rules of a read and a write, case by case, without a port.
#include <gtest/gtest.h>

#include <optional>

#include "zv/clock.h"
#include "zv/tty_read_timeouts.h"

namespace zv {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr DWORD kMax = 0xffffffffu;

std::optional<milliseconds> inMs(const std::optional<nanoseconds>& d) {
    if (!d) return std::nullopt;
    return std::chrono::duration_cast<milliseconds>(*d);
}

struct PlanCase {
    const char* what;
    COMMTIMEOUTS timeouts;
    DWORD count;
    bool atOnce;
    bool anyByte;
    std::optional<milliseconds> total;
    std::optional<milliseconds> interval;
};

TEST(TtyReadRules, PlanFollowsTheTimeoutFields) {
    static const PlanCase cases[] = {
        {"all zero: wait for the count", {0, 0, 0, 0, 0}, 100, false, false, std::nullopt, std::nullopt},
        {"the channel's settings", {10, 1, 20, 0, 20}, 100, false, false, milliseconds(120), milliseconds(10)},
        {"multiplier only", {0, 5, 0, 0, 0}, 10, false, false, milliseconds(50), std::nullopt},
        {"constant only", {0, 0, 300, 0, 0}, 10, false, false, milliseconds(300), std::nullopt},
        {"interval only", {25, 0, 0, 0, 0}, 10, false, false, std::nullopt, milliseconds(25)},
        {"MAXDWORD interval, no totals", {kMax, 0, 0, 0, 0}, 100, true, false, std::nullopt, std::nullopt},
        {"MAXDWORD interval and multiplier", {kMax, kMax, 200, 0, 0}, 100, false, true, milliseconds(200), std::nullopt},
        {"... constant MAXDWORD is no special case", {kMax, kMax, kMax, 0, 0}, 1, false, false,
         milliseconds(2ull * kMax), milliseconds(kMax)},
        {"... constant zero is no special case", {kMax, kMax, 0, 0, 0}, 2, false, false, milliseconds(2ull * kMax),
         milliseconds(kMax)},
        {"MAXDWORD interval with a constant", {kMax, 0, 50, 0, 0}, 100, false, false, milliseconds(50),
         milliseconds(kMax)},
        {"huge totals do not overflow", {0, kMax, kMax, 0, 0}, kMax, false, false, std::nullopt, std::nullopt},
        {"a zero-byte read with a multiplier", {0, 7, 0, 0, 0}, 0, false, false, milliseconds(0), std::nullopt},
    };
    ScaledClock realTime(1.0);
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        TtyReadPlan plan = planTtyRead(c.timeouts, c.count, realTime);
        EXPECT_EQ(plan.returnAtOnce, c.atOnce);
        EXPECT_EQ(plan.returnOnAnyByte, c.anyByte);
        EXPECT_EQ(inMs(plan.total), c.total);
        EXPECT_EQ(inMs(plan.interval), c.interval);
    }
}

TEST(TtyReadRules, TheTimeScaleShortensEveryWait) {
    ScaledClock tenTimesFaster(0.1);
    TtyReadPlan plan = planTtyRead({10, 1, 20, 0, 0}, 100, tenTimesFaster);
    EXPECT_EQ(plan.total, milliseconds(12));
    EXPECT_EQ(plan.interval, milliseconds(1));
    EXPECT_EQ(ttyWriteLimit({0, 0, 0, 2, 20}, 5, tenTimesFaster), milliseconds(3));
}

struct StepCase {
    const char* what;
    COMMTIMEOUTS timeouts;
    DWORD count;
    DWORD got;
    milliseconds elapsed;
    milliseconds sinceLastByte;
    bool stop;
    std::optional<milliseconds> wait;  // when not stopping; nullopt = without limit
};

TEST(TtyReadRules, EachStepStopsOrWaitsAsTheRulesSay) {
    static const StepCase cases[] = {
        {"count reached", {0, 0, 0, 0, 0}, 4, 4, milliseconds(0), milliseconds(0), true, std::nullopt},
        {"all zero, nothing yet: wait without limit", {0, 0, 0, 0, 0}, 4, 0, milliseconds(500), milliseconds(500),
         false, std::nullopt},
        {"all zero, some bytes: still wait for the rest", {0, 0, 0, 0, 0}, 4, 2, milliseconds(500), milliseconds(400),
         false, std::nullopt},
        {"nothing yet: the interval does not run, the total does", {10, 1, 20, 0, 0}, 100, 0, milliseconds(30),
         milliseconds(30), false, milliseconds(90)},
        {"total used up", {10, 1, 20, 0, 0}, 100, 0, milliseconds(120), milliseconds(120), true, std::nullopt},
        {"bytes came: the interval is the nearer limit", {10, 1, 20, 0, 0}, 100, 5, milliseconds(40), milliseconds(3),
         false, milliseconds(7)},
        {"bytes came: the total is the nearer limit", {10, 1, 20, 0, 0}, 100, 5, milliseconds(115), milliseconds(2),
         false, milliseconds(5)},
        {"silence after bytes ends the read", {10, 1, 20, 0, 0}, 100, 5, milliseconds(40), milliseconds(10), true,
         std::nullopt},
        {"interval only, nothing yet: wait without limit", {10, 0, 0, 0, 0}, 100, 0, milliseconds(900),
         milliseconds(900), false, std::nullopt},
        {"MAXDWORD interval, no totals: never wait", {kMax, 0, 0, 0, 0}, 100, 0, milliseconds(0), milliseconds(0), true,
         std::nullopt},
        {"any byte: nothing yet, wait for the constant", {kMax, kMax, 200, 0, 0}, 100, 0, milliseconds(50),
         milliseconds(50), false, milliseconds(150)},
        {"any byte: one came, stop", {kMax, kMax, 200, 0, 0}, 100, 1, milliseconds(50), milliseconds(0), true,
         std::nullopt},
        {"any byte: constant passed", {kMax, kMax, 200, 0, 0}, 100, 0, milliseconds(200), milliseconds(200), true,
         std::nullopt},
    };
    ScaledClock realTime(1.0);
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        TtyReadPlan plan = planTtyRead(c.timeouts, c.count, realTime);
        TtyReadStep step = nextTtyReadStep(plan, c.got, c.count, c.elapsed, c.sinceLastByte);
        EXPECT_EQ(step.stop, c.stop);
        if (!c.stop) {
            EXPECT_EQ(inMs(step.wait), c.wait);
        }
    }
}

TEST(TtyWriteRules, TotalLimitIsMultiplierTimesCountPlusConstant) {
    ScaledClock realTime(1.0);
    EXPECT_EQ(ttyWriteLimit({0, 0, 0, 0, 0}, 100, realTime), std::nullopt);
    EXPECT_EQ(inMs(ttyWriteLimit({0, 0, 0, 0, 20}, 100, realTime)), milliseconds(20));
    EXPECT_EQ(inMs(ttyWriteLimit({0, 0, 0, 3, 20}, 100, realTime)), milliseconds(320));
    EXPECT_EQ(ttyWriteLimit({0, 0, 0, kMax, kMax}, kMax, realTime), std::nullopt);
}

}  // namespace
}  // namespace zv
