// modemsim as a program: started in a temporary root, spoken to through its pty with termios.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <regex>
#include <sstream>

#include "modemsim_process.h"
#include "serial_client.h"

namespace modemsim::systest {
namespace {

constexpr milliseconds kStartTimeout{10000};
constexpr milliseconds kReplyTimeout{5000};

std::string linkTarget(const std::string& link) {
    char buffer[512];
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
    return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

// Starts modemsim and waits for its ready line.
struct Running {
    Running(const TempRoot& root, std::vector<std::string> extra)
        : process([&] {
              std::vector<std::string> args = {"--root", root.path(), "--port", "COM3"};
              args.insert(args.end(), extra.begin(), extra.end());
              return args;
          }()),
          ready(process.waitReady(kStartTimeout)),
          link(root.file("dosdevices/com3")) {}
    ModemsimProcess process;
    std::string ready;
    std::string link;
};

// Sends a command and returns the reply up to its final result.
std::string command(SerialClient& port, const std::string& text, const char* final = "OK\r\n") {
    EXPECT_TRUE(port.write(text));
    return port.readUntil(final, kReplyTimeout);
}

TEST(ModemsimProgram, PrintsReadyAndLinksThePortToItsDevice) {
    TempRoot root;
    Running m(root, {"--model", "KT50"});
    ASSERT_EQ(m.ready.rfind("ready COM3 /dev/", 0), 0u) << m.ready << m.process.errorOutput();
    const std::string device = m.ready.substr(std::string("ready COM3 ").size());
    EXPECT_EQ(linkTarget(m.link), device);
    EXPECT_NE(readFile(root.file("modem-com3.state")).find("model = KT50"), std::string::npos);
    const int status = m.process.stop();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(linkTarget(m.link), "");  // removed
}

TEST(ModemsimProgram, AnswersOnlyAtTheSpeedItWasToldToAccept) {
    TempRoot root;
    const std::string transcript = root.file("transcript.txt");
    Running m(root, {"--model", "RV60", "--speeds", "38400", "--transcript", transcript});
    ASSERT_FALSE(m.ready.empty()) << m.process.errorOutput();
    SerialClient port(m.link, 19200);
    ASSERT_TRUE(port.ok());
    ASSERT_TRUE(port.write("ATI3\r\n"));
    // Once the modem has recorded ignoring the bytes, nothing of it can still be on the way.
    ASSERT_TRUE(waitForFileText(transcript, "ignore 19200 \"ATI3", kReplyTimeout)) << readFile(transcript);
    EXPECT_EQ(port.readWaiting(), "");

    port.setSpeed(38400);
    const std::string reply = command(port, "ATI3\r\n");
    EXPECT_NE(reply.find("\r\nDiduvav Ura. RV60 Firmware 4.21\r\n\r\nOK\r\n"), std::string::npos) << reply;
}

TEST(ModemsimProgram, StoredSettingsSurviveARestart) {
    TempRoot root;
    const std::string state = root.file("modem.state");
    {
        Running m(root, {"--model", "KT50", "--state", state});
        ASSERT_FALSE(m.ready.empty()) << m.process.errorOutput();
        SerialClient port(m.link, 19200);
        command(port, "ATE0V1\r\n");
        EXPECT_EQ(command(port, "AT+WPNAM=5551234567,123,2\r\n"), "\r\nOK\r\n");
        EXPECT_EQ(command(port, "AT+WS174=2\r\n"), "\r\nOK\r\n");
        const std::string text = readFile(state);
        EXPECT_NE(text.find("nam1.phone = 5551234567\n"), std::string::npos) << text;
        EXPECT_NE(text.find("nam1.sid = 123\n"), std::string::npos) << text;
        EXPECT_NE(text.find("reg174 = 2\n"), std::string::npos) << text;
        EXPECT_EQ(m.process.stop(), 0);
    }
    Running m(root, {"--model", "KT50", "--state", state});
    ASSERT_FALSE(m.ready.empty()) << m.process.errorOutput();
    SerialClient port(m.link, 19200);
    command(port, "ATE0V1\r\n");
    EXPECT_EQ(command(port, "AT+WPNAM?\r\n"), "\r\n5551234567,123,2\r\n\r\nOK\r\n");
    EXPECT_EQ(command(port, "AT+WS174?\r\n"), "\r\n2\r\n\r\nOK\r\n");
}

TEST(ModemsimProgram, ScenarioRuleMakesACommandAnswerError) {
    TempRoot root;
    root.write("faults.txt", "# the EID cannot be read\nAT+WPEID -> error\n");
    Running m(root, {"--model", "KT50", "--scenario", root.file("faults.txt")});
    ASSERT_FALSE(m.ready.empty()) << m.process.errorOutput();
    SerialClient port(m.link, 9600);
    command(port, "ATE0\r");
    EXPECT_EQ(command(port, "AT+WPEID\r", "ERROR\r\n"), "\r\nERROR\r\n");
    EXPECT_EQ(command(port, "AT+WVESN\r"), "\r\n82054E63\r\n\r\nOK\r\n");
}

TEST(ModemsimProgram, BinaryGarbageDoesNotStopIt) {
    TempRoot root;
    Running m(root, {"--model", "KT50"});
    ASSERT_FALSE(m.ready.empty()) << m.process.errorOutput();
    {
        SerialClient port(m.link, 19200);
        std::mt19937 random(7);
        for (int chunk = 0; chunk < 64; ++chunk) {
            std::string bytes(256, '\0');
            for (char& c : bytes) c = static_cast<char>(random());
            ASSERT_TRUE(port.write(bytes));
            port.readWaiting();
        }
        ASSERT_TRUE(port.write(std::string("\0\0\xC0\r\n\xff" "AT" "\x01\r", 10)));
        // Still answering on the same open: it has worked through all of it.
        EXPECT_NE(command(port, "\rAT\r").find("AT\r\r\nOK\r\n"), std::string::npos);
    }
    // A fresh open: the stored profile again, nothing stale waiting.
    SerialClient port(m.link, 19200);
    EXPECT_EQ(command(port, "AT\r\n"), "AT\r\r\nOK\r\n");
    EXPECT_TRUE(m.process.running());
}

TEST(ModemsimProgram, ClosingAndReopeningThePortKeepsItWorking) {
    TempRoot root;
    Running m(root, {"--model", "KT50"});
    ASSERT_FALSE(m.ready.empty()) << m.process.errorOutput();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SerialClient port(m.link, 19200);
        EXPECT_EQ(command(port, "AT\r\n"), "AT\r\r\nOK\r\n");  // echo of the stored profile
        EXPECT_EQ(command(port, "ATE0\r\n"), "ATE0\r\r\nOK\r\n");
        EXPECT_EQ(command(port, "AT\r\n"), "\r\nOK\r\n");
    }
}

TEST(ModemsimProgram, ExclusiveModeOfAClosedClientDoesNotOutliveIt) {
    // The emulator holds the tty open, so the close that would clear TIOCEXCL never comes by
    // itself; a later non-root open would fail with EBUSY.
    TempRoot root;
    const std::string transcript = root.file("t.txt");
    Running m(root, {"--model", "KT50", "--transcript", transcript});
    ASSERT_FALSE(m.ready.empty()) << m.process.errorOutput();
    {
        SerialClient port(m.link, 19200);
        ASSERT_TRUE(port.setExclusive());
        EXPECT_EQ(port.exclusive(), 1);
    }
    ASSERT_TRUE(waitForFileText(transcript, "note 0 \"port closed\"", kReplyTimeout));
    SerialClient port(m.link, 19200);
    ASSERT_TRUE(port.ok());
    EXPECT_EQ(port.exclusive(), 0);
}

TEST(ModemsimProgram, DialConnectsAfterTheScaledDelayAndTheTranscriptRecordsIt) {
    TempRoot root;
    const std::string transcript = root.file("t.txt");
    Running m(root, {"--model", "KT50", "--transcript", transcript});
    ASSERT_FALSE(m.ready.empty()) << m.process.errorOutput();
    SerialClient port(m.link, 19200);
    command(port, "ATE0\r");
    const std::string reply = command(port, "ATDT5551234567\r", "CONNECT 19200\r\n");
    EXPECT_EQ(reply, "\r\nCONNECT 19200\r\n");
    EXPECT_EQ(command(port, "+++ATH0\r\n"), "\r\nOK\r\n");
    ASSERT_TRUE(waitForFileText(transcript, "note 0 \"hung up by command\"", kReplyTimeout));
    const std::string text = readFile(transcript);
    EXPECT_NE(text.find(" rx 19200 \"ATDT5551234567\\r\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" tx 19200 \"\\r\\nCONNECT 19200\\r\\n\"\n"), std::string::npos) << text;
    const std::regex lineForm(R"(\d+\.\d{3} (rx|tx|cmd|ignore|drop|note) \d+ ".*")");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        EXPECT_TRUE(std::regex_match(line, lineForm)) << line;
    }
}

TEST(ModemsimProgram, RefusesARootWithoutDosdevices) {
    TempRoot root(false);
    ModemsimProcess process({"--root", root.path(), "--port", "COM3", "--model", "KT50"});
    const int status = process.waitExit(kStartTimeout);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(process.errorOutput().find("dosdevices"), std::string::npos);
}

TEST(ModemsimProgram, RefusesAnInvalidScenarioNamingTheLine) {
    TempRoot root;
    root.write("bad.txt", "AT -> error\nAT -> explode\n");
    ModemsimProcess process(
        {"--root", root.path(), "--port", "COM3", "--model", "KT50", "--scenario", root.file("bad.txt")});
    const int status = process.waitExit(kStartTimeout);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(process.errorOutput().find("line 2"), std::string::npos);
}

}  // namespace
}  // namespace modemsim::systest
