// The channel trace file "PimMdmLog.txt": its lines, their order, and when it exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "modem_bench.h"
#include "modemlink/mdm_at_cmd.h"

using mltest::ModemBench;

namespace {

namespace fs = std::filesystem;

// Runs the test in a fresh current directory, where the trace file is written.
class InTempDir {
public:
    InTempDir() : previous_(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "mltrace-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        fs::current_path(dir_);
    }
    ~InTempDir() {
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    bool exists(const std::string& name) const { return fs::exists(dir_ / name); }

private:
    fs::path previous_;
    fs::path dir_;
};

const char kTraceFile[] = "PimMdmLog.txt";

std::string line(const std::string& message) { return message + "\r\n"; }

// The four lines scanResponseOK writes for a reply.
std::string scanLines(const std::string& reply, const std::string& hex, bool found) {
    return line("scanResponseOK :\r\n") + line(hex) + line("tcRes:" + reply + ", len " + std::to_string(reply.size())) +
           line(found ? "scanResponseOK returns TRUE" : "scanResponseOK returns FALSE");
}

TEST(ChannelTrace, CommandNeedingThreePollsWritesExactlyTheseLines) {
    InTempDir dir;
    ModemBench bench;
    auto port = bench.addPort(3);
    port->onWrite = [](zv::FakeCommPort& p, const std::string&) {
        p.queueRead("");
        p.queueRead("");
        p.queueRead("\r\nOK\r\n");
    };
    MdmAtCmd channel(ChannelBuild::Vedazad32);
    ASSERT_EQ(channel.open("COM3", true, 19200), 1);
    ASSERT_EQ(channel.command("AT\r\n", 2000), 1);
    channel.close();

    const std::string nothing = line("Read nothing\r\n") + line("Got respond - ") + scanLines("", "", false);
    const std::string expected = line("Send string (4) - AT\r\n") + nothing + nothing +
                                 line("Has Read - 0D 0A 4F 4B 0D 0A ") + line("Got respond - \r\nOK\r\n") +
                                 scanLines("\r\nOK\r\n", "0D 0A 4F 4B 0D 0A ", true) + line("AT\r\n at wait count 5");
    EXPECT_EQ(dir.read(kTraceFile), expected);
}

TEST(ChannelTrace, ErrorReplyEndsWithoutScanLines) {
    InTempDir dir;
    ModemBench bench;
    auto port = bench.addPort(3);
    port->onWrite = [](zv::FakeCommPort& p, const std::string&) { p.queueRead("\r\nERROR\r\n"); };
    MdmAtCmd channel(ChannelBuild::Toolkit);
    ASSERT_EQ(channel.open("COM3", true, 19200), 1);
    EXPECT_EQ(channel.command("AT+WS46=4\r\n", 2000), 0);
    channel.close();
    EXPECT_EQ(dir.read(kTraceFile), line("Send string (11) - AT+WS46=4\r\n") +
                                        line("Has Read - 0D 0A 45 52 52 4F 52 0D 0A ") +
                                        line("Got respond - \r\nERROR\r\n"));
}

TEST(ChannelTrace, SendAndWaitResponseLines) {
    InTempDir dir;
    ModemBench bench;
    auto port = bench.addPort(3);
    MdmAtCmd channel(ChannelBuild::Toolkit);
    ASSERT_EQ(channel.open("COM3", true, 19200), 1);
    ASSERT_EQ(channel.send("ATDT5551234\r"), 1);
    port->queueRead("");
    port->queueRead("\r\nCONNECT 9600\r\n");
    ASSERT_EQ(channel.waitResponse(2000, 16), 1);
    channel.close();
    EXPECT_EQ(dir.read(kTraceFile), line("MdmAtCmd::send byte to send 12") + line("ATDT5551234\r") +
                                        line("cmd string: ATDT5551234\r, byte sent: 12") +
                                        line("waitResponse tick 8, len 0 - ") +
                                        line("waitResponse tick 7, len 16 - \r\nCONNECT 9600\r\n"));
}

TEST(ChannelTrace, ReopeningEmptiesTheFile) {
    InTempDir dir;
    ModemBench bench;
    bench.addPort(3);
    MdmAtCmd channel(ChannelBuild::Toolkit);
    ASSERT_EQ(channel.open("COM3", true, 19200), 1);
    channel.send("FIRST\r");
    channel.close();
    ASSERT_EQ(channel.open("COM3", true, 19200), 1);
    channel.send("SECOND\r");
    channel.close();
    std::string text = dir.read(kTraceFile);
    EXPECT_EQ(text.find("FIRST"), std::string::npos);
    EXPECT_NE(text.find("SECOND"), std::string::npos);
    // After close nothing more is written.
    channel.trace("late");
    EXPECT_EQ(dir.read(kTraceFile), text);
}

TEST(ChannelTrace, NoFileWithTraceOffOrInTheWizardsBuild) {
    const std::pair<ChannelBuild, bool> cases[] = {
        {ChannelBuild::Toolkit, false}, {ChannelBuild::Vedazad32, false}, {ChannelBuild::Zurazed, true}};
    for (auto [build, trace] : cases) {
        InTempDir dir;
        ModemBench bench;
        bench.addPort(3);
        MdmAtCmd channel(build);
        ASSERT_EQ(channel.open("COM3", trace, 19200), 1);
        channel.send("AT\r\n");
        channel.close();
        EXPECT_FALSE(dir.exists(kTraceFile)) << static_cast<int>(build);
    }
}

// Messages are cut to 1023 characters: a hex line shows the first 341 bytes of the reply.
TEST(ChannelTrace, LongMessagesAreCutTo1023Characters) {
    InTempDir dir;
    ModemBench bench;
    auto port = bench.addPort(3);
    port->onWrite = [](zv::FakeCommPort& p, const std::string&) {
        for (int i = 0; i < 12; ++i) p.queueRead(std::string(100, 'A'));
    };
    MdmAtCmd channel(ChannelBuild::Vedazad32);
    ASSERT_EQ(channel.open("COM3", true, 19200), 1);
    ASSERT_EQ(channel.command("AT\r\n", 5000), 0);
    channel.close();
    std::string text = dir.read(kTraceFile);
    std::string hex341;
    for (int i = 0; i < 341; ++i) hex341 += "41 ";
    ASSERT_EQ(hex341.size(), 1023u);
    EXPECT_NE(text.find("\r\n" + hex341 + "\r\ntcRes:"), std::string::npos);
    EXPECT_EQ(text.find(hex341 + "41"), std::string::npos);
    const std::string gotRespond = "Got respond - " + std::string(1009, 'A');
    EXPECT_NE(text.find("\r\n" + gotRespond + "\r\n"), std::string::npos);
    EXPECT_EQ(text.find(gotRespond + "A"), std::string::npos);
    // Every line, CR LF excluded, holds at most 1023 characters.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 1023u);
        start = end + 2;
    }
}

}  // namespace
