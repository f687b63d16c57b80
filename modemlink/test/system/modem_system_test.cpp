// Whole sequences of the modem layer against the modem emulator on a pseudo-terminal, through the
// real serial ports of a temporary installation root (time scale 0.05), in this process and
// through zvmodem.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "child_process.h"
#include "modemlink/cdpd_commands.h"
#include "modemlink/csc_commands.h"
#include "modemlink/register_commands.h"
#include "modemlink/modem_detection.h"
#include "temp_root.h"
#include "win32.h"

using namespace mlsys;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class RecordingSinks : public ProgressSink, public StatusSink {
public:
    void setPos(int position) override {
        position_ = position;
        positions.push_back(position);
    }
    int pos() const override { return position_; }
    void showStatus(int id, const std::string& text) override {
        ids.push_back(id);
        texts.push_back(text);
    }
    std::vector<int> positions;
    std::vector<int> ids;
    std::vector<std::string> texts;

private:
    int position_ = 0;
};

// The transcript's escaped bytes back to bytes (\r \n \t \\ \" \xHH).
std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        if (c == 'r') out += '\r';
        else if (c == 'n') out += '\n';
        else if (c == 't') out += '\t';
        else if (c == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else out += c;
    }
    return out;
}

class ModemSystem : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"modemsim", "zvmodem"})
            ASSERT_TRUE(fs::exists(programPath(program))) << programPath(program) << " is not built";
        // Only the ports each test maps exist.
        for (const auto& entry : fs::directory_iterator(root_.dir() / "dosdevices"))
            if (entry.path().filename().string().rfind("com", 0) == 0) fs::remove(entry.path());
        transcript_ = (root_.dir() / "transcript.txt").string();
    }

    void startModem(const std::string& model, const std::string& speeds, const std::string& scenario = "") {
        std::vector<std::string> argv = {programPath("modemsim"), "--root", root_.dir().string(), "--port", "COM3",
                                         "--model", model, "--speeds", speeds, "--transcript", transcript_};
        if (!scenario.empty()) {
            std::string path = (root_.dir() / "scenario.txt").string();
            std::ofstream(path) << scenario;
            argv.insert(argv.end(), {"--scenario", path});
        }
        modem_ = std::make_unique<RunningProgram>(argv);
        std::string ready = modem_->waitForLine("ready COM3 ", 20s);
        ASSERT_FALSE(ready.empty()) << "modemsim did not come up: " << modem_->errorOutput();
    }

    void mapSilentCom1() {
        silent_ = std::make_unique<SilentDevice>();
        fs::create_symlink(silent_->path(), root_.dir() / "dosdevices" / "com1");
    }

    // The command lines the emulator understood, in order, from the transcript's "cmd" lines.
    std::vector<std::string> transcriptCommands() const {
        std::vector<std::string> commands;
        std::istringstream in(readTextFile(transcript_));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string seconds, kind, speed;
            if (!(fields >> seconds >> kind >> speed) || kind != "cmd") continue;
            size_t open = line.find('"'), close = line.rfind('"');
            if (open == std::string::npos || close <= open) continue;
            commands.push_back(unescape(line.substr(open + 1, close - open - 1)));
        }
        return commands;
    }

    RunResult zvmodem(std::vector<std::string> args) {
        args.insert(args.begin(), programPath("zvmodem"));
        args.insert(args.end(), {"--root", root_.dir().string(), "--quiet"});
        return runProgram(args, 120s);
    }

    zv::testing::TempRoot root_{zv::OsFlavour::Win2k, true, 0.05};
    std::unique_ptr<SilentDevice> silent_;
    std::unique_ptr<RunningProgram> modem_;
    std::string transcript_;
};

TEST_F(ModemSystem, AutoDetectSkipsASilentCom1AndAnAbsentCom2AndFindsCom3) {
    mapSilentCom1();
    startModem("RV60", "38400");
    CdpdCommandGroup group;
    RecordingSinks sinks;
    char port[6] = {};
    DWORD baud = 0;
    BYTE ppp = 0;
    EXPECT_EQ(autoDetectModem(group, &sinks, &sinks, port, sizeof port, MODEM_RV60, baud, ppp), 1);
    EXPECT_STREQ(port, "COM3");
    EXPECT_EQ(sinks.texts, (std::vector<std::string>{" Opening COM1...", " Checking com port for modem...",
                                                     " Opening COM2...", " Opening COM3...",
                                                     " Checking com port for modem...", " Communicating with modem..."}));
    EXPECT_EQ(sinks.ids, (std::vector<int>{11497, 11505, 11497, 11497, 11505, 11499}));
    // Found at 38400 and switched to 19200.
    EXPECT_EQ(baud, 19200u);
    EXPECT_EQ(group.baudRate, 19200u);
    EXPECT_EQ(ppp, 1);
    std::vector<std::string> commands = transcriptCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "AT+IPR=19200"), commands.end());
    EXPECT_FALSE(group.channel.isOpen());
}

TEST_F(ModemSystem, ModemAnsweringOnlyAt38400EndsAt19200) {
    startModem("RV60", "38400");
    CdpdCommandGroup group;
    RecordingSinks sinks;
    DWORD baud = 0;
    BYTE ppp = 0;
    EXPECT_EQ(checkModemOnPort(group, &sinks, &sinks, "COM3", MODEM_RV60, baud, ppp, false), 1);
    EXPECT_EQ(baud, 19200u);
    EXPECT_EQ(group.baudRate, 19200u);
    EXPECT_EQ(sinks.positions.back(), 30);
    EXPECT_EQ(sinks.texts, (std::vector<std::string>{" Opening COM3...", " Checking com port for modem...",
                                                     " Communicating with modem...", " Modem found."}));
    // Every command the modem understood, in order (the escapes and the commands at speeds it
    // does not hear are not among them).
    EXPECT_EQ(transcriptCommands(), (std::vector<std::string>{"AT", "AT+WS46=4", "AT+WS45=4", "AT+IPR=19200", "ATI3"}));
    // The modem now answers at 19200: a CDPD read opens at the group's rate.
    CdpdAccount account;
    EXPECT_EQ(readNei(group, account, nullptr, "COM3", false, true), 1);
}

// A KT45 answers "ATI3" like a KT50; chosen as KT45 it is only identified, with no mode register
// written. It has no CDPD mode, so checking it as any other model stops at the mode switch.
TEST_F(ModemSystem, Kt45IsIdentifiedByTheKt50Line) {
    startModem("KT45", "19200");
    CdpdCommandGroup group;
    RecordingSinks sinks;
    DWORD baud = 0;
    BYTE ppp = 9;
    EXPECT_EQ(checkModemOnPort(group, &sinks, &sinks, "COM3", MODEM_KT45, baud, ppp, false), 1);
    EXPECT_EQ(ppp, 9);
    EXPECT_EQ(sinks.positions, (std::vector<int>{1, 5}));
    EXPECT_EQ(transcriptCommands(), (std::vector<std::string>{"AT", "ATI3"}));

    char port[6] = {};
    RecordingSinks autoSinks;
    EXPECT_EQ(autoDetectModem(group, &autoSinks, &autoSinks, port, sizeof port, MODEM_KT45, baud, ppp), 1);
    EXPECT_STREQ(port, "COM3");
    EXPECT_EQ(autoSinks.texts.back(), " Modem found.");

    EXPECT_EQ(checkModemOnPort(group, nullptr, nullptr, "COM3", MODEM_KT50, baud, ppp, false), 11455);
}

TEST_F(ModemSystem, RefusedCdpdMode) {
    startModem("RV60", "19200", "AT+WS46=4 -> error\n");
    CdpdCommandGroup group;
    RecordingSinks sinks;
    DWORD baud = 0;
    BYTE ppp = 7;
    EXPECT_EQ(checkModemOnPort(group, &sinks, &sinks, "COM3", MODEM_RV60, baud, ppp, false), 11455);
    EXPECT_EQ(ppp, 7);
    CdpdAccount account;
    EXPECT_EQ(readNei(group, account, nullptr, "COM3", false, false), 11455);
    EXPECT_FALSE(group.channel.isOpen());
    RunResult detect = zvmodem({"detect", "--model", "RV60", "--port", "COM3"});
    EXPECT_EQ(detect.exitCode, 5) << detect.err;
}

TEST_F(ModemSystem, NeiWriteAndReadBack) {
    startModem("RV60", "19200");
    CdpdCommandGroup group;
    CdpdAccount account;
    ASSERT_EQ(readNei(group, account, nullptr, "COM3", false, true), 1);
    ASSERT_GE(account.activeAccount, 1);
    ASSERT_LE(account.activeAccount, 4);
    const BYTE address[4] = {166, 129, 10, 20};
    account.setNei(account.activeAccount, address);
    account.sidePreference = 3;
    size_t before = transcriptCommands().size();
    ASSERT_EQ(writeNei(group, account, "COM3", false, true), 1);
    std::vector<std::string> all = transcriptCommands();
    std::vector<std::string> written(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    EXPECT_EQ(written, (std::vector<std::string>{"AT", "AT+WS46=4", "ATE0V1", "AT+WS45=4", "AT+WPNEI=166.129.10.20",
                                                 "AT+WS174=3", "ATE1&WE0", "AT+WS175=0"}));

    CdpdAccount readBack;
    before = all.size();
    ASSERT_EQ(readNei(group, readBack, nullptr, "COM3", false, true), 1);
    BYTE nei[4] = {};
    ASSERT_EQ(readBack.getNei(readBack.activeAccount, nei), 1);
    EXPECT_EQ(std::vector<int>(nei, nei + 4), (std::vector<int>{166, 129, 10, 20}));
    EXPECT_EQ(readBack.sidePreference, 3);
    EXPECT_EQ(readBack.activeAccount, account.activeAccount);
    all = transcriptCommands();
    std::vector<std::string> read(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    EXPECT_EQ(read, (std::vector<std::string>{"AT", "AT+WS46=4", "ATE0V1", "AT+WS45=4", "AT+WPEID", "AT+WS176?",
                                              "AT+WPNEI?", "AT+WS174?", "ATE1&WE0"}));
}

// The wizard's test call: circuit-switched mode, signal polled until the radio state is 3, then
// the dial, with echo off. A phone that rings past the 8 s wait gives true. A CONNECT within 8 s
// comes from the emulator as CR LF "CONNECT 19200" CR LF; read by its first seven characters it
// does not count as a connect, so the dial gives false.
TEST_F(ModemSystem, TestCallAsTheWizardMakesIt) {
    struct Case {
        const char* scenario;
        bool result;
        bool connectSent;
    };
    const Case cases[] = {{"dial delay csc 60000\n", true, false}, {"dial delay csc 1000\n", false, true}};
    for (const Case& c : cases) {
        startModem("RV60", "19200", c.scenario);
        MdmAtCmd channel(ChannelBuild::Zurazed);
        ASSERT_EQ(cscOpen(channel, "COM3", false), 1);
        ASSERT_EQ(setCscMode(channel), 1);
        ASSERT_EQ(channel.command("ATE0V1\r\n", 10000), 1);
        int signal = 0, state = 0, service = 0, channelNumber = 0;
        for (int attempt = 0; attempt < 20 && state != 3; ++attempt) {
            Sleep(250);
            ASSERT_EQ(readRssi(channel, signal, state, service, channelNumber), 1);
        }
        ASSERT_EQ(state, 3);
        EXPECT_EQ(signal, -85);
        EXPECT_EQ(channelNumber, 333);
        EXPECT_EQ(dialNumber(channel, "5552345678"), c.result) << c.scenario;
        setCdpdMode(channel);
        cscClose(channel);
        modem_->stop();
        bool connected = readTextFile(transcript_).find("tx 19200 \"\\r\\nCONNECT 19200") != std::string::npos;
        EXPECT_EQ(connected, c.connectSent) << c.scenario;
        if (HasFailure()) std::cerr << readTextFile(transcript_);
        fs::remove(transcript_);
    }
}

TEST_F(ModemSystem, ZvmodemNamWriteAndReadBack) {
    startModem("RV60", "19200");
    RunResult set = zvmodem({"set-nam", "--port", "COM3", "--phone", "555-234-5678", "--sid", "4321", "--side", "3"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    RunResult nam = zvmodem({"nam", "--port", "COM3"});
    ASSERT_EQ(nam.exitCode, 0) << nam.err;
    EXPECT_NE(nam.out.find("phone=5552345678\n"), std::string::npos) << nam.out;
    EXPECT_NE(nam.out.find("sid=4321\n"), std::string::npos) << nam.out;
    EXPECT_NE(nam.out.find("side=3\n"), std::string::npos) << nam.out;
    RunResult json = zvmodem({"--json", "nam", "--port", "COM3"});
    EXPECT_NE(json.out.find("\"phone\": \"5552345678\""), std::string::npos) << json.out;
    std::vector<std::string> commands = transcriptCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "AT+WPNAM=5552345678,4321,3"), commands.end());
}

TEST_F(ModemSystem, ZvmodemDetectFindsTheOnlyModemAndSwitchesItTo19200) {
    startModem("RV60", "38400");
    RunResult detect = zvmodem({"detect", "--model", "RV60"});
    ASSERT_EQ(detect.exitCode, 0) << detect.err;
    EXPECT_EQ(detect.out, "port=COM3\nmodel=RV60\nspeed=19200\nspeed_switched=true\nppp=true\n");
    RunResult again = zvmodem({"detect", "--model", "RV60", "--port", "COM3", "--json"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // The modem kept the speed it was switched to.
    EXPECT_EQ(again.out, "{\"port\": \"COM3\", \"model\": \"RV60\", \"speed\": 19200, \"speed_switched\": false, "
                         "\"ppp\": true}\n");
}

TEST_F(ModemSystem, ZvmodemFailures) {
    startModem("KT50", "19200");
    RunResult wrong = zvmodem({"detect", "--model", "RV80", "--port", "COM3"});
    EXPECT_EQ(wrong.exitCode, 4) << wrong.err;
    EXPECT_NE(wrong.out.find("error=11454\n"), std::string::npos);
    RunResult absent = zvmodem({"nam", "--port", "COM7"});
    EXPECT_EQ(absent.exitCode, 3) << absent.err;
    RunResult none = zvmodem({"detect", "--model", "RV80"});
    EXPECT_EQ(none.exitCode, 1) << none.err;
    EXPECT_NE(none.out.find("error=11466\n"), std::string::npos);
    RunResult usage = zvmodem({"nei", "--port", "COM3", "--model", "KT45"});
    EXPECT_EQ(usage.exitCode, 2);
}

}  // namespace
