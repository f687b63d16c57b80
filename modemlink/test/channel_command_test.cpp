// The polling rules of command, send, waitResponse and getResponse, counted in reads and sleeps.
#include <gtest/gtest.h>

#include <cstring>

#include "modem_bench.h"
#include "modemlink/mdm_at_cmd.h"

using mltest::ModemBench;

namespace {

// A channel open on COM3 whose reads hand out `chunks` after the command's write (one chunk per
// read; "" is a read that returns nothing).
struct ScriptedChannel {
    explicit ScriptedChannel(ChannelBuild build, std::vector<std::string> chunks = {}) : channel(build) {
        port = bench.addPort(3);
        port->onWrite = [chunks](zv::FakeCommPort& p, const std::string&) {
            for (const std::string& c : chunks) p.queueRead(c);
        };
        EXPECT_EQ(channel.open("COM3", false, 19200), 1);
        bench.clock().clearSleeps();
        baseReads = port->readCount();
    }
    std::vector<DWORD> readsSinceOpen() {
        std::vector<DWORD> all = port->readSizes();
        return std::vector<DWORD>(all.begin() + baseReads, all.end());
    }
    ModemBench bench;
    std::shared_ptr<zv::FakeCommPort> port;
    MdmAtCmd channel;
    int baseReads = 0;
};

std::vector<std::string> silentFor(int reads, const std::string& reply) {
    std::vector<std::string> chunks(static_cast<size_t>(reads), "");
    chunks.push_back(reply);
    return chunks;
}

TEST(ChannelCommand, DiscardsWaitingBytesWithOneReadOf1024BeforeWriting) {
    ScriptedChannel s(ChannelBuild::Zurazed, {"\r\nOK\r\n"});
    s.port->queueRead("stale bytes");
    EXPECT_EQ(s.channel.command("AT\r\n", 2000), 1);
    std::vector<std::string> t = s.bench.timeline();
    std::vector<std::string> expected = {"read 1024 -> 11", "write AT\r\n", "sleep 250", "read 100 -> 6"};
    EXPECT_EQ(std::vector<std::string>(t.end() - 4, t.end()), expected);
    EXPECT_STREQ(s.channel.response(), "\r\nOK\r\n");
}

TEST(ChannelCommand, OkInTheFirstStepSucceedsAfterOneTick) {
    ScriptedChannel s(ChannelBuild::Zurazed, {"\r\nOK\r\n"});
    EXPECT_EQ(s.channel.command("AT\r\n", 15000), 1);
    EXPECT_EQ(s.bench.clock().sleeps(), std::vector<uint64_t>{250});
    EXPECT_EQ(s.readsSinceOpen(), (std::vector<DWORD>{1024, 100}));
}

struct PollCase {
    const char* name;
    DWORD timeoutMs;
    int silentReads;   // reads that return nothing before the reply
    int result;
    int pollReads;     // reads of 100 bytes (and 250 ms sleeps)
};

TEST(ChannelCommand, TimeoutGivesOneReadPerStepAndTheLastReadIsNotExamined) {
    const PollCase cases[] = {
        {"2000 ms, reply in read 1", 2000, 0, 1, 1},
        {"2000 ms, reply in read 7", 2000, 6, 1, 7},
        {"2000 ms, reply in read 8 (last, unexamined)", 2000, 7, 0, 8},
        {"2000 ms, no reply", 2000, 100, 0, 8},
        {"15000 ms, no reply", 15000, 100, 0, 60},
        {"3000 ms, reply in read 11", 3000, 10, 1, 11},
        {"2100 ms rounds down to 8 steps", 2100, 7, 0, 8},
        {"100 ms still reads once", 100, 0, 0, 1},
    };
    for (const PollCase& c : cases) {
        ScriptedChannel s(ChannelBuild::Zurazed, silentFor(c.silentReads, "\r\nOK\r\n"));
        EXPECT_EQ(s.channel.command("AT\r\n", c.timeoutMs), c.result) << c.name;
        std::vector<DWORD> expectedReads(static_cast<size_t>(c.pollReads) + 1, 100);
        expectedReads[0] = 1024;
        EXPECT_EQ(s.readsSinceOpen(), expectedReads) << c.name;
        EXPECT_EQ(s.bench.clock().sleeps(), std::vector<uint64_t>(static_cast<size_t>(c.pollReads), 250)) << c.name;
    }
}

struct ResultCase {
    const char* name;
    std::vector<std::string> chunks;
    int result;
    int pollReads;
};

TEST(ChannelCommand, ErrorWinsOverOkAndOkIsFoundAnywhere) {
    const ResultCase cases[] = {
        {"ERROR in the first read", {"\r\nERROR\r\n"}, 0, 1},
        {"ERROR after a silent read", {"", "\r\nERROR\r\n"}, 0, 2},
        {"OK and ERROR together", {"\r\nOK\r\n\r\nERROR\r\n"}, 0, 1},
        {"OK first, ERROR in the same read", {"OK ERROR"}, 0, 1},
        {"OK split over two reads", {"\r\nO", "K\r\n"}, 1, 2},
        {"OK inside a longer word", {"\r\nBROKEN\r\n"}, 1, 1},
        {"NUL between O and K", {std::string("\r\nO\0K\r\n", 7)}, 0, 8},
        {"lower-case ok", {"\r\nok\r\n"}, 0, 8},
    };
    for (const ResultCase& c : cases) {
        ScriptedChannel s(ChannelBuild::Zurazed, c.chunks);
        EXPECT_EQ(s.channel.command("AT\r\n", 2000), c.result) << c.name;
        EXPECT_EQ(s.port->readCount() - s.baseReads - 1, c.pollReads) << c.name;
    }
}

TEST(ChannelCommand, NulBytesBecomeSpacesSoTheReplyIsOneString) {
    ScriptedChannel s(ChannelBuild::Zurazed, {std::string("A\0B\r\nOK\r\n", 9)});
    EXPECT_EQ(s.channel.command("AT\r\n", 2000), 1);
    EXPECT_EQ(s.channel.responseLength(), 9u);
    EXPECT_STREQ(s.channel.response(), "A B\r\nOK\r\n");
}

TEST(ChannelCommand, RunningOutOfTimeCountsAsSuccessOnlyInTheToolkit) {
    const std::pair<ChannelBuild, int> cases[] = {
        {ChannelBuild::Zurazed, 0}, {ChannelBuild::Toolkit, 1}, {ChannelBuild::Vedazad32, 0}};
    for (auto [build, result] : cases) {
        ScriptedChannel s(build, {"\r\npartial"});
        EXPECT_EQ(s.channel.command("AT\r\n", 2000), result);
        EXPECT_EQ(s.port->readCount() - s.baseReads, 9);
        // The partial reply stays readable.
        EXPECT_STREQ(s.channel.response(), "\r\npartial");
    }
}

TEST(ChannelCommand, CommandLengthLimit) {
    const std::string ninetyNine = "AT" + std::string(95, 'S') + "\r\n";
    const std::string hundred = "AT" + std::string(96, 'S') + "\r\n";
    ASSERT_EQ(ninetyNine.size(), 99u);
    {
        ScriptedChannel s(ChannelBuild::Zurazed, {"\r\nOK\r\n"});
        EXPECT_EQ(s.channel.command(ninetyNine.c_str(), 2000), 1);
        EXPECT_EQ(s.port->writes(), std::vector<std::string>{ninetyNine});
    }
    {
        ScriptedChannel s(ChannelBuild::Zurazed, {"\r\nOK\r\n"});
        EXPECT_EQ(s.channel.command(hundred.c_str(), 2000), 0);
        EXPECT_EQ(s.port->writes(), std::vector<std::string>{});
        // Fails at once: the discard read only, no polling.
        EXPECT_EQ(s.readsSinceOpen(), std::vector<DWORD>{1024});
        EXPECT_EQ(s.bench.clock().sleeps(), std::vector<uint64_t>{});
    }
}

TEST(ChannelCommand, EmptyCommandWritesNothingAndStillPolls) {
    ScriptedChannel s(ChannelBuild::Zurazed);
    s.port->queueRead("");
    s.port->queueRead("\r\nOK\r\n");
    EXPECT_EQ(s.channel.command("", 2000), 1);
    EXPECT_EQ(s.port->writes(), std::vector<std::string>{""});
}

TEST(ChannelCommand, ShortWriteFailsWithoutWaiting) {
    ScriptedChannel s(ChannelBuild::Zurazed, {"\r\nOK\r\n"});
    s.port->shortWrite = 2;
    EXPECT_EQ(s.channel.command("AT\r\n", 2000), 0);
    EXPECT_EQ(s.readsSinceOpen(), std::vector<DWORD>{1024});
    EXPECT_EQ(s.bench.clock().sleeps(), std::vector<uint64_t>{});
}

TEST(ChannelCommand, FailuresLeaveThePortOpen) {
    ScriptedChannel s(ChannelBuild::Zurazed, {"\r\nERROR\r\n"});
    EXPECT_EQ(s.channel.command("AT\r\n", 2000), 0);
    EXPECT_TRUE(s.channel.isOpen());
    EXPECT_FALSE(s.port->closed());
}

// A reply longer than the buffer: the first 1023 bytes are kept (the last byte of the 1024 is the
// terminator), the rest is read from the line and dropped, and the command ends at its time-out.
TEST(ChannelCommand, OverlongReplyNeverGrowsPastTheBuffer) {
    std::vector<std::string> chunks(12, std::string(100, 'x'));
    chunks.push_back("\r\nOK\r\n");
    ScriptedChannel s(ChannelBuild::Zurazed, chunks);
    EXPECT_EQ(s.channel.command("AT\r\n", 5000), 0);
    EXPECT_EQ(s.channel.responseLength(), 1023u);
    EXPECT_EQ(std::strlen(s.channel.response()), 1023u);
    EXPECT_EQ(std::string(s.channel.response()), std::string(1023, 'x'));
    // Polling went on reading the line to the end of the time-out: nothing is left behind.
    EXPECT_EQ(s.port->readCount() - s.baseReads, 21);
    EXPECT_EQ(s.port->pendingReads(), 0u);
}

TEST(ChannelResponse, GetResponseCopiesAtMostSizeMinusOneAndTerminates) {
    std::vector<std::string> chunks = {std::string(100, 'a'), std::string(100, 'b'), std::string(98, 'c') + "OK"};
    ScriptedChannel s(ChannelBuild::Zurazed, chunks);
    ASSERT_EQ(s.channel.command("AT\r\n", 2000), 1);
    ASSERT_EQ(s.channel.responseLength(), 300u);
    char buffer[120];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(s.channel.getResponse(buffer, 1), 0);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(s.channel.getResponse(buffer, 100), 99);
    EXPECT_EQ(std::string(buffer), std::string(99, 'a'));
    EXPECT_EQ(buffer[100], '#');
    EXPECT_EQ(s.channel.getResponse(buffer, 2), 1);
    EXPECT_STREQ(buffer, "a");
}

TEST(ChannelResponse, ReplyStaysUntilTheNextCommand) {
    ScriptedChannel s(ChannelBuild::Zurazed, {"\r\nOK\r\n"});
    ASSERT_EQ(s.channel.command("AT\r\n", 2000), 1);
    s.channel.scanResponseOK();
    EXPECT_STREQ(s.channel.response(), "\r\nOK\r\n");
    s.channel.send("ATDT1\r");
    EXPECT_EQ(s.channel.responseLength(), 0u);
}

TEST(ChannelSend, WritesWithoutFlushingOrWaiting) {
    ScriptedChannel s(ChannelBuild::Zurazed);
    EXPECT_EQ(s.channel.send("ATDT5551234\r"), 1);
    EXPECT_EQ(s.port->writes(), std::vector<std::string>{"ATDT5551234\r"});
    EXPECT_EQ(s.readsSinceOpen(), std::vector<DWORD>{});
    EXPECT_EQ(s.bench.clock().sleeps(), std::vector<uint64_t>{});
}

TEST(ChannelSend, ShortOrOverlongWriteFails) {
    {
        ScriptedChannel s(ChannelBuild::Zurazed);
        s.port->shortWrite = 3;
        EXPECT_EQ(s.channel.send("ATDT5551234\r"), 0);
    }
    {
        ScriptedChannel s(ChannelBuild::Zurazed);
        std::string longText = "ATDT" + std::string(100, '5') + "\r";
        EXPECT_EQ(s.channel.send(longText.c_str()), 0);
        EXPECT_EQ(s.port->writes(), std::vector<std::string>{});
    }
}

struct WaitCase {
    const char* name;
    DWORD timeoutMs;
    DWORD minLength;
    std::vector<std::string> chunks;
    int result;
    int reads;
};

TEST(ChannelWaitResponse, PollsTimeoutOver250PlusOneReads) {
    const WaitCase cases[] = {
        {"nothing in 8000 ms", 8000, 16, {}, 0, 33},
        {"16 bytes at once", 8000, 16, {"\r\nCONNECT 9600\r\n"}, 1, 1},
        {"16 bytes gathered over three reads", 8000, 16, {"CONN", "", "ECT 9600\r\nXYZW"}, 1, 3},
        {"14 bytes, then 2 more", 8000, 16, {"\r\nNO CARRIER\r\n", "xx"}, 1, 2},
        {"15 bytes and no more", 2000, 16, {"\r\nNO DIALTONE\r\n"}, 0, 9},
        {"minimum 0 stops at the first read", 2000, 0, {}, 1, 1},
    };
    for (const WaitCase& c : cases) {
        ScriptedChannel s(ChannelBuild::Zurazed);
        for (const std::string& chunk : c.chunks) s.port->queueRead(chunk);
        EXPECT_EQ(s.channel.waitResponse(c.timeoutMs, c.minLength), c.result) << c.name;
        EXPECT_EQ(s.readsSinceOpen(), std::vector<DWORD>(static_cast<size_t>(c.reads), 100)) << c.name;
        EXPECT_EQ(s.bench.clock().sleeps().size(), static_cast<size_t>(c.reads)) << c.name;
    }
}

TEST(ChannelWaitResponse, KeepsNulBytesAndDoesNotLookForResults) {
    ScriptedChannel s(ChannelBuild::Zurazed);
    s.port->queueRead(std::string("\r\nERROR\0\r\nOK\r\n....", 18));
    EXPECT_EQ(s.channel.waitResponse(2000, 16), 1);
    EXPECT_EQ(s.channel.responseLength(), 18u);
    char copy[100];
    EXPECT_EQ(s.channel.getResponse(copy, sizeof copy), 18);
    EXPECT_EQ(copy[7], '\0');
}

}  // namespace
