// A KT50 set up on Windows 2000 as the wizard leaves it (the system's modem installer, then the
// installation library's modem check and dial-up entry), dialled with `zvsys ras dial`; a client
// of the link turns the modem's reports on and decodes them into the modem's status, and after
// `zvsys ras hangup` the modem no longer answers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <set>

#include "link_root.h"
#include "modemlink/modem_link.h"
#include "modemlink/status_decoder.h"
#include "modemlink/status_messages.h"
#include "modemlink/status_requests.h"
#include "process_runner.h"
#include "zuravud/zuravud.h"

namespace {

namespace fs = std::filesystem;

fs::path program(const char* name) { return zv::testing::binDir() / name; }

zv::testing::RunResult zvsys(std::vector<std::string> args) {
    args.insert(args.begin(), program("zvsys").string());
    return zv::testing::run(args);
}

class CdpdLinkTest : public ::testing::Test {
protected:
    CdpdLinkTest() : root(0.05, zv::OsFlavour::Win2k) {}

    void SetUp() override {
        // An account that registers by itself once the call is up, and some background traffic.
        std::ofstream(root.root().path("modem-com3.state")) << "nei1 = 10.1.2.3\nreg176 = 1\n";
        std::ofstream(root.root().path("traffic.scenario")) << "radio traffic 1200 3400\n";
        modem = zv::testing::start({program("modemsim").string(), "--root", root.root().dir().string(), "--port",
                                    "COM3", "--model", "KT50", "--scenario",
                                    root.root().path("traffic.scenario").string()});
        const fs::path link = root.root().path("dosdevices/com3");
        ASSERT_TRUE(zv::testing::waitFor([&] { return fs::is_symlink(link); }, 10000));

        const char* source = std::getenv("ZV_SOURCE_DIR");
        const fs::path inf = fs::path(source ? source : ZV_SOURCE_ROOT) / "data" / "zaduru.inf";
        auto added = zvsys({"modem", "add", "--inf", inf.string(), "--model", "Zaverav KT50 CDPD", "--port",
                            "COM3"});
        ASSERT_EQ(added.exitCode, 0) << added.errors;
        dialup installer;
        char restart[64] = "zurazed";
        ASSERT_EQ(installer.InstallModem("COM3", MODEM_KT50, false, restart, 19200, "restart"), ERR_SUCCESS);
        installer.UpdateModemRegistry("COM3", MODEM_KT50, false, 19200);
    }

    void TearDown() override {
        link.Close();
        zvsys({"ras", "hangup", "ZededarCDPD"});
        root.stopDialUpService();
        if (modem > 0) {
            ::kill(modem, SIGTERM);
            int status;
            ::waitpid(modem, &status, 0);
        }
    }

    // Reads datagrams (one program second each, 50 ms here) and decodes them as the monitor does
    // until `done` holds or `attempts` waits went by. Returns the op/msgId pairs received.
    std::set<std::pair<BYTE, BYTE>> decodeUntil(const std::function<bool(const ModemStatus&)>& done, int attempts) {
        std::set<std::pair<BYTE, BYTE>> seen;
        BYTE buffer[kLinkBufferSize];
        for (int i = 0; i < attempts && !done(status); ++i) {
            const int n = link.Receive(buffer, sizeof buffer, 1);
            if (n < kHeaderSize) continue;
            seen.insert({buffer[0], buffer[1]});
            Decode(buffer, n, status, DecodeRules::Monitor);
        }
        return seen;
    }

    zv::testing::LinkRoot root;
    pid_t modem = 0;
    ModemLink link;
    ModemStatus status;
};

TEST_F(CdpdLinkTest, ReportsOverADialledEntryAreDecodedAndTheModemFallsSilentAfterTheHangUp) {
    // The entry the installation library wrote names the modem the system's installer added.
    RASENTRYA entry{};
    entry.dwSize = sizeof entry;
    DWORD size = sizeof entry;
    ASSERT_EQ(RasGetEntryPropertiesA(nullptr, "ZededarCDPD", &entry, &size, nullptr, nullptr),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_STREQ(entry.szDeviceName, "Zaverav KT50 CDPD");

    auto dialled = zvsys({"ras", "dial", "ZededarCDPD"});
    ASSERT_EQ(dialled.exitCode, 0) << dialled.errors;
    EXPECT_EQ(dialled.output.rfind("ZededarCDPD connected", 0), 0u) << dialled.output;

    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(link.Send(BuildReportsRequest(true)));
    auto seen = decodeUntil(
        [](const ModemStatus& s) {
            return s.registered && s.channelState == kChannelInService && s.txBytes > 0 && s.rxBytes > 0;
        },
        400);
    EXPECT_TRUE(seen.count({OP_SET_REPLY, MOB_REPORTS}));
    EXPECT_TRUE(seen.count({OP_REPORT, MOB_RRM_STATE}));
    EXPECT_TRUE(seen.count({OP_REPORT, MOB_SN_STATE}));
    EXPECT_TRUE(seen.count({OP_REPORT, MOB_TRAFFIC}));

    // The radio report: the emulator's default channel, network and signal.
    EXPECT_EQ(status.channelState, kChannelInService);
    EXPECT_EQ(status.channel, 333);
    EXPECT_EQ(status.spni, 1001);
    EXPECT_GE(status.rssiDbm, -88);
    EXPECT_LE(status.rssiDbm, -82);
    // The registration report: the NEI of account 1, registered.
    EXPECT_TRUE(status.registered);
    EXPECT_EQ(status.regCode, 0);
    EXPECT_STREQ(status.nei, "10.1.2.3");
    // The traffic report: the background traffic, uncompressed.
    EXPECT_GT(status.txBytes, 0u);
    EXPECT_GT(status.rxBytes, 0u);
    EXPECT_EQ(status.txRatio, 100u);
    EXPECT_EQ(status.rxRatio, 100u);

    auto hungUp = zvsys({"ras", "hangup", "ZededarCDPD"});
    EXPECT_EQ(hungUp.exitCode, 0) << hungUp.errors;
    ASSERT_TRUE(zv::testing::waitFor([] { return zvsys({"ras", "list"}).output.empty(); }, 10000));
    BYTE buffer[kLinkBufferSize];
    while (link.Receive(buffer, sizeof buffer, 0) > 0) {
    }
    ASSERT_TRUE(link.Send(BuildGet(MOB_VERSION)));
    EXPECT_EQ(link.Receive(buffer, sizeof buffer, 20), 0);  // a second of host time, and nothing
}

}  // namespace
