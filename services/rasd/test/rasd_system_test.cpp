// The dial-up service with the modem emulator on a pseudo-terminal, in a temporary root: dial an
// entry, see the connection from another program, the port held against other programs, the
// link's datagrams routed while connected and going nowhere after the hang-up, and clean ends
// when the modem stays silent or the port goes away.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "link_root.h"
#include "process_runner.h"
#include "registry_fixture.h"
#include "win32.h"

namespace {

using namespace rasd::testing;
namespace fs = std::filesystem;

fs::path program(const char* name) { return zv::testing::binDir() / name; }
fs::path testProgram(const char* name) { return fs::path(TEST_BIN_DIR) / name; }

struct Notices {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<RASCONNSTATE, DWORD>> list;
    bool waitFor(RASCONNSTATE state, DWORD error) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] {
            for (auto& n : list)
                if (n.first == state && n.second == error) return true;
            return false;
        });
    }
};
Notices* notices = nullptr;

void WINAPI onDialEvent(UINT, RASCONNSTATE state, DWORD error) {
    std::lock_guard lock(notices->mutex);
    notices->list.emplace_back(state, error);
    notices->changed.notify_all();
}

class RasdSystemBase : public ::testing::Test {
protected:
    explicit RasdSystemBase(zv::OsFlavour os) : root(0.05, os) {}
    void SetUp() override {
        if (!fs::exists(program("modemsim"))) GTEST_SKIP() << "modemsim is not built";
        ::setenv("ZAVERAV_RASD", program("rasd").c_str(), 1);
        if (zv::isNtFlavour(zv::currentRoot().config().os)) {
                    installNtModem("0000", "Zaverav KT50 CDPD", "COM3");
            ASSERT_EQ(writeNtEntry("ZededarCDPD", "Zaverav KT50 CDPD"), static_cast<DWORD>(ERROR_SUCCESS));
        } else {
            install9xModem("0000", "Zaverav KT50 CDPD", "COM3");
            write9xEntry("ZededarCDPD", "Zaverav KT50 CDPD");
        }
        startModem({});
        notices = &received;
    }
    void TearDown() override {
        notices = nullptr;
        hangUpAll();
        root.stopDialUpService();
        stopModem();
        ::unsetenv("ZAVERAV_RASD");
    }
    void startModem(std::vector<std::string> extra) {
        std::vector<std::string> argv{program("modemsim").string(), "--root", root.root().dir().string(), "--port",
                                      "COM3", "--model", "KT50"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        modem = zv::testing::start(argv);
        const fs::path link = root.root().path("dosdevices/com3");
        ASSERT_TRUE(zv::testing::waitFor(
            [&] {
                std::error_code ec;
                return fs::is_symlink(link, ec) && fs::read_symlink(link, ec).string().rfind("/dev/pts/", 0) == 0;
            },
            10000));
    }
    void stopModem() {
        if (modem <= 0) return;
        ::kill(modem, SIGTERM);
        int status;
        ::waitpid(modem, &status, 0);
        modem = 0;
    }
    void hangUpAll() {
        RASCONNA list[8];
        list[0].dwSize = sizeof(RASCONNA);
        DWORD size = sizeof list, count = 0;
        if (RasEnumConnectionsA(list, &size, &count) != ERROR_SUCCESS) return;
        for (DWORD i = 0; i < count; ++i) {
            RasHangUpA(list[i].hrasconn);
            waitGone(list[i].hrasconn);
        }
    }
    // As the programs do after RasHangUp: until the handle is no longer known.
    bool waitGone(HRASCONN connection) {
        RASCONNSTATUSA status{};
        status.dwSize = sizeof status;
        return zv::testing::waitFor([&] { return RasGetConnectStatusA(connection, &status) == ERROR_INVALID_HANDLE; },
                                    20000);
    }
    RASCONNSTATUSA status(HRASCONN connection, DWORD& result) {
        RASCONNSTATUSA s{};
        s.dwSize = sizeof s;
        result = RasGetConnectStatusA(connection, &s);
        return s;
    }
    DWORD dial(HRASCONN& connection, RASDIALFUNC callback = nullptr) {
        RASDIALPARAMSA params{};
        params.dwSize = sizeof params;
        std::strcpy(params.szEntryName, "ZededarCDPD");
        std::strcpy(params.szPhoneNumber, "1");
        connection = nullptr;
        return RasDialA(nullptr, nullptr, &params, 0, reinterpret_cast<LPVOID>(callback), &connection);
    }
    zv::testing::RunResult client(std::vector<std::string> args) {
        args.insert(args.begin(), testProgram("rasd_test_ras_client").string());
        return zv::testing::run(args);
    }

    zv::testing::LinkRoot root;
    pid_t modem = 0;
    Notices received;
};

class RasdSystemTest : public RasdSystemBase {
protected:
    RasdSystemTest() : RasdSystemBase(zv::OsFlavour::Win98) {}
};

// The same dial on the flavours' stores: the 9x registry and the NT phonebooks.
class RasdFlavourTest : public RasdSystemBase, public ::testing::WithParamInterface<zv::OsFlavour> {
protected:
    RasdFlavourTest() : RasdSystemBase(GetParam()) {}
};

TEST_P(RasdFlavourTest, DialSeeAndHangUp) {
    HRASCONN connection = nullptr;
    ASSERT_EQ(dial(connection), static_cast<DWORD>(ERROR_SUCCESS));
    auto listed = client({"list"});
    EXPECT_EQ(listed.output.rfind("ZededarCDPD\tconnected\t", 0), 0u) << listed.output;
    EXPECT_EQ(client({"hangup", "ZededarCDPD"}).exitCode, 0);
    DWORD result = 0;
    status(connection, result);
    EXPECT_EQ(result, static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

INSTANTIATE_TEST_SUITE_P(Flavours, RasdFlavourTest,
                         ::testing::Values(zv::OsFlavour::Win95, zv::OsFlavour::Nt4, zv::OsFlavour::Win2k),
                         [](const auto& info) { return std::string(zv::flavourInfo(info.param).name); });

TEST_F(RasdSystemTest, ADialledConnectionIsSeenByAnotherProgramAndEndsAtItsHangUp) {
    HRASCONN connection = nullptr;
    ASSERT_EQ(dial(connection), static_cast<DWORD>(ERROR_SUCCESS));
    DWORD result = 0;
    RASCONNSTATUSA s = status(connection, result);
    ASSERT_EQ(result, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(s.rasconnstate, RASCS_Connected);
    EXPECT_STREQ(s.szDeviceName, "Zaverav KT50 CDPD");

    auto listed = client({"list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.errors;
    EXPECT_EQ(listed.output.rfind("ZededarCDPD\tconnected\tZaverav KT50 CDPD\t", 0), 0u) << listed.output;

    auto hungUp = client({"hangup", "ZededarCDPD"});
    EXPECT_EQ(hungUp.exitCode, 0) << hungUp.errors;
    EXPECT_EQ(status(connection, result).dwSize, sizeof(RASCONNSTATUSA));
    EXPECT_EQ(result, static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(client({"list"}).output, "");
}

TEST_F(RasdSystemTest, AConnectionOutlivesTheProgramThatDialledIt) {
    auto dialled = client({"dial", "ZededarCDPD"});
    ASSERT_EQ(dialled.exitCode, 0) << dialled.errors;
    EXPECT_EQ(dialled.output.rfind("ZededarCDPD connected\t", 0), 0u);
    RASCONNA list[4];
    list[0].dwSize = sizeof(RASCONNA);
    DWORD size = sizeof list, count = 0;
    ASSERT_EQ(RasEnumConnectionsA(list, &size, &count), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(list[0].szEntryName, "ZededarCDPD");
    DWORD result = 0;
    EXPECT_EQ(status(list[0].hrasconn, result).rasconnstate, RASCS_Connected);
    EXPECT_EQ(RasHangUpA(list[0].hrasconn), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(waitGone(list[0].hrasconn));
}

TEST_F(RasdSystemTest, ADialWhileAnotherProgramHoldsThePortReports602) {
    HANDLE port = CreateFileA("COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    HRASCONN connection = nullptr;
    EXPECT_EQ(dial(connection), static_cast<DWORD>(ERROR_PORT_ALREADY_OPEN));
    EXPECT_EQ(connection, nullptr);
    CloseHandle(port);
    // And while the service holds it for a connection, a second dial of the entry meets the same.
    ASSERT_EQ(dial(connection), static_cast<DWORD>(ERROR_SUCCESS));
    auto second = client({"dial", "ZededarCDPD"});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.errors.find("error 602"), std::string::npos) << second.errors;
}

TEST_F(RasdSystemTest, TheModemAnswersOverTheLinkWhileConnectedAndNotAfterTheHangUp) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{}, modemAddress{};
    local.sin_family = AF_INET;
    local.sin_port = htons(20480);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    modemAddress.sin_family = AF_INET;
    modemAddress.sin_port = htons(20480);
    modemAddress.sin_addr.s_addr = inet_addr("192.0.2.1");
    // A get of a message of the status protocol: op 0, the message number, status 0, no payload.
    auto get = [&](char message) {
        const char request[4] = {0, message, 0, 0};
        return sendto(s, request, 4, 0, reinterpret_cast<sockaddr*>(&modemAddress), sizeof modemAddress);
    };
    // The next get reply (op 1) within the wait, and where it came from.
    auto reply = [&](int& message, sockaddr_in& from) {
        for (;;) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(s, &set);
            timeval wait{60, 0};  // program time: 3 s here
            if (select(0, &set, nullptr, nullptr, &wait) != 1) return false;
            char buffer[128];
            int fromLength = sizeof from;
            int n = recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n >= 4 && buffer[0] == 1) {
                message = static_cast<unsigned char>(buffer[1]);
                return true;
            }
        }
    };

    HRASCONN connection = nullptr;
    ASSERT_EQ(dial(connection), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(get(0), 4);  // the modem's version
    int message = -1;
    sockaddr_in from{};
    ASSERT_TRUE(reply(message, from));
    EXPECT_EQ(message, 0);
    EXPECT_STREQ(inet_ntoa(from.sin_addr), "192.0.2.1");
    EXPECT_EQ(ntohs(from.sin_port), 20480);

    ASSERT_EQ(RasHangUpA(connection), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(waitGone(connection));
    EXPECT_EQ(get(1), 4);  // the EID: sent, and carried nowhere
    // Dial again: the first reply is the one to the get sent over the new connection.
    ASSERT_EQ(dial(connection), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(get(0), 4);
    ASSERT_TRUE(reply(message, from));
    EXPECT_EQ(message, 0);
    closesocket(s);
    WSACleanup();
}

TEST_F(RasdSystemTest, NoticesOfADialAndAPortThatGoesAway) {
    HRASCONN connection = nullptr;
    ASSERT_EQ(dial(connection, onDialEvent), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(received.waitFor(RASCS_Connected, 0));
    {
        std::lock_guard lock(received.mutex);
        ASSERT_GE(received.list.size(), 3u);
        EXPECT_EQ(received.list[0], std::make_pair(RASCS_OpenPort, DWORD{0}));
        EXPECT_EQ(received.list[1], std::make_pair(RASCS_PortOpened, DWORD{0}));
        EXPECT_EQ(received.list[2], std::make_pair(RASCS_ConnectDevice, DWORD{0}));
    }
    stopModem();  // the pseudo-terminal goes away under the connection
    ASSERT_TRUE(received.waitFor(RASCS_Disconnected, ERROR_PORT_DISCONNECTED));
    DWORD result = 0;
    RASCONNSTATUSA s = status(connection, result);
    ASSERT_EQ(result, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(s.rasconnstate, RASCS_Disconnected);
    EXPECT_EQ(s.dwError, static_cast<DWORD>(ERROR_PORT_DISCONNECTED));
    EXPECT_EQ(client({"list"}).output, "");
    EXPECT_EQ(RasHangUpA(connection), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(waitGone(connection));
}

TEST_F(RasdSystemTest, AModemThatDoesNotAnswerFailsTheDial) {
    stopModem();
    const fs::path scenario = root.root().path("silent.scenario");
    {
        std::ofstream out(scenario);
        out << "AT* -> silent\n";
    }
    startModem({"--scenario", scenario.string()});
    HRASCONN connection = nullptr;
    ASSERT_EQ(dial(connection, onDialEvent), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(received.waitFor(RASCS_ConnectDevice, ERROR_PORT_OR_DEVICE));
    EXPECT_EQ(RasHangUpA(connection), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(waitGone(connection));
    // The port was given back: it can be opened again.
    HANDLE port = CreateFileA("COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(port, INVALID_HANDLE_VALUE);
    CloseHandle(port);
}

TEST_F(RasdSystemTest, AnEchoToTheDnsServerGoesOverTheLinkWhileRegisteredAndFailsAfterTheHangUp) {
    // A modem whose account has an NEI registers by itself once the call is up.
    stopModem();
    {
        std::ofstream state(root.root().path("modem-com3.state"));
        state << "nei1 = 10.1.2.3\nreg176 = 1\n";
    }
    startModem({});
    HMODULE icmp = LoadLibraryA("ICMP.DLL");
    ASSERT_NE(icmp, nullptr);
    auto create = reinterpret_cast<PFN_IcmpCreateFile>(reinterpret_cast<void (*)()>(GetProcAddress(icmp, "IcmpCreateFile")));
    auto echo = reinterpret_cast<PFN_IcmpSendEcho>(reinterpret_cast<void (*)()>(GetProcAddress(icmp, "IcmpSendEcho")));
    auto close = reinterpret_cast<PFN_IcmpCloseHandle>(reinterpret_cast<void (*)()>(GetProcAddress(icmp, "IcmpCloseHandle")));
    HANDLE handle = create();
    const IPAddr dns = inet_addr("198.51.100.53");
    char replies[2000];

    HRASCONN connection = nullptr;
    ASSERT_EQ(dial(connection), static_cast<DWORD>(ERROR_SUCCESS));
    DWORD answered = 0;
    for (int attempt = 0; attempt < 40 && !answered; ++attempt)
        answered = echo(handle, dns, nullptr, 0, nullptr, replies, sizeof replies, 2000);
    ASSERT_EQ(answered, 1u) << "no echo reply while connected (last error " << GetLastError() << ")";
    EXPECT_EQ(reinterpret_cast<ICMP_ECHO_REPLY*>(replies)->Address, dns);
    EXPECT_EQ(reinterpret_cast<ICMP_ECHO_REPLY*>(replies)->Status, static_cast<ULONG>(IP_SUCCESS));

    ASSERT_EQ(RasHangUpA(connection), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(waitGone(connection));
    EXPECT_EQ(echo(handle, dns, nullptr, 0, nullptr, replies, sizeof replies, 2000), 0u);
    close(handle);
    FreeLibrary(icmp);
}

TEST_F(RasdSystemTest, AnEntryWithoutAnInstalledModemIsRefused) {
    write9xEntry("Elsewhere", "Zaverav RV80 CDPD");
    RASDIALPARAMSA params{};
    params.dwSize = sizeof params;
    std::strcpy(params.szEntryName, "Elsewhere");
    HRASCONN connection = nullptr;
    EXPECT_EQ(RasDialA(nullptr, nullptr, &params, 0, nullptr, &connection),
              static_cast<DWORD>(ERROR_PORT_NOT_AVAILABLE));
    std::strcpy(params.szEntryName, "Nothing");
    EXPECT_EQ(RasDialA(nullptr, nullptr, &params, 0, nullptr, &connection),
              static_cast<DWORD>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
}

}  // namespace
