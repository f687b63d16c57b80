#include <gtest/gtest.h>

#include "escape_detector.h"

namespace modemsim {
namespace {

struct TimedByte {
    int at;  // ms
    char c;
};

// Feeds the bytes at their times, then polls until `until`; returns whether and when an escape
// happened.
struct Result {
    bool escaped = false;
    bool withCommand = false;
    int at = -1;
};

Result run(const std::vector<TimedByte>& bytes, int until) {
    EscapeDetector d(Millis{1000});
    d.start(Millis{0});
    Result r;
    for (const TimedByte& b : bytes) {
        if (d.poll(Millis{b.at})) return {true, false, b.at};
        const EscapeEvent e = d.feed(b.c, Millis{b.at});
        if (e != EscapeEvent::None) return {true, e == EscapeEvent::EscapeWithCommand, b.at};
    }
    while (const auto deadline = d.deadline()) {
        if (deadline->count() > until) break;
        if (d.poll(*deadline)) return {true, false, static_cast<int>(deadline->count())};
    }
    return r;
}

TEST(ModemsimEscapeDetector, RecognisesTheWaysBackAsTheTableSays) {
    const struct {
        const char* name;
        std::vector<TimedByte> bytes;
        bool escaped;
        bool withCommand;
        int at;
    } kCases[] = {
        {"guarded", {{1000, '+'}, {1100, '+'}, {1200, '+'}}, true, false, 2200},
        {"guard exactly met", {{1000, '+'}, {1000, '+'}, {1000, '+'}}, true, false, 2000},
        {"no silence before", {{999, '+'}, {999, '+'}, {999, '+'}}, false, false, -1},
        {"data before spoils the silence", {{1500, 'x'}, {2000, '+'}, {2000, '+'}, {2000, '+'}}, false, false, -1},
        {"silence after data", {{500, 'x'}, {1500, '+'}, {1500, '+'}, {1500, '+'}}, true, false, 2500},
        {"pluses too far apart", {{1000, '+'}, {2100, '+'}, {2200, '+'}}, false, false, -1},
        {"restarted sequence after a long pause", {{1000, '+'}, {2000, '+'}, {2001, '+'}, {2002, '+'}}, true, false,
         3002},
        {"byte after the pluses", {{1000, '+'}, {1000, '+'}, {1000, '+'}, {1500, 'x'}}, false, false, -1},
        {"fourth plus", {{1000, '+'}, {1000, '+'}, {1000, '+'}, {1500, '+'}}, false, false, -1},
        {"SLIP escape", {{1, '\xC0'}, {1, '+'}, {1, '+'}, {1, '+'}, {1, '\xC0'}}, true, false, 1},
        {"SLIP with four pluses", {{1, '\xC0'}, {1, '+'}, {1, '+'}, {1, '+'}, {1, '+'}, {1, '\xC0'}}, false, false,
         -1},
        {"immediate AT", {{1, '+'}, {1, '+'}, {1, '+'}, {1, 'A'}}, true, true, 1},
        {"immediate at", {{1, '+'}, {1, '+'}, {1, '+'}, {1, 'a'}}, true, true, 1},
        {"two pluses then AT", {{1, '+'}, {1, '+'}, {1, 'A'}}, false, false, -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.bytes, 100000);
        EXPECT_EQ(r.escaped, c.escaped);
        EXPECT_EQ(r.withCommand, c.withCommand);
        EXPECT_EQ(r.at, c.at);
    }
}

}  // namespace
}  // namespace modemsim
