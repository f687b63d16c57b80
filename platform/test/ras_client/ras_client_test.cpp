// The RAS functions as clients of the dial-up service: record sizes and buffer rules, the answers
// they turn into results, and the dial's notices (callback and window), against a fake service.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "fake_service.h"
#include "temp_root.h"
#include "win32.h"

namespace {

using zv::ras::Message;
using zv::ras::MessageChannel;
using zv::testing::FakeService;

RASDIALPARAMSA paramsFor(const char* entry, const char* number = "1") {
    RASDIALPARAMSA p{};
    p.dwSize = sizeof p;
    std::strcpy(p.szEntryName, entry);
    std::strcpy(p.szPhoneNumber, number);
    return p;
}

HRASCONN handle(uintptr_t value) { return reinterpret_cast<HRASCONN>(value); }

// The service's notices of a dial that connects.
void connectingDial(const Message&, MessageChannel& session) {
    session.send({"ok", "77"});
    for (int state : {RASCS_OpenPort, RASCS_PortOpened, RASCS_ConnectDevice, RASCS_Connected})
        session.send({"event", "77", std::to_string(state), "0"});
}

TEST(RasProtocol, MessagesEscapeTheirSeparators) {
    struct Case {
        Message fields;
        std::string line;
    };
    static const std::vector<Case> cases = {
        {{"dial", "ZededarCDPD", "1"}, "dial\tZededarCDPD\t1\n"},
        {{"dial", "My Entry", ""}, "dial\tMy Entry\t\n"},
        {{"x", "a\tb", "50%", "line\r\nend"}, "x\ta%09b\t50%25\tline%0D%0Aend\n"},
        {{""}, "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zv::ras::encodeMessage(c.fields), c.line);
        auto decoded = zv::ras::decodeMessage(c.line.substr(0, c.line.size() - 1));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, c.fields);
    }
    for (const char* bad : {"a%", "a%4", "a%zz", "a\rb"}) EXPECT_FALSE(zv::ras::decodeMessage(bad)) << bad;
    EXPECT_EQ(*zv::ras::decodeMessage("a%4a"), Message{"aJ"});
}

TEST(RasClient, WithoutTheServiceThereAreNoConnections) {
    zv::testing::TempRoot root;
    ::setenv("ZAVERAV_RASD", "/nonexistent/rasd", 1);
    RASCONNA list[2];
    list[0].dwSize = sizeof(RASCONNA);
    DWORD size = sizeof list, count = 9;
    EXPECT_EQ(RasEnumConnectionsA(list, &size, &count), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(size, 0u);
    RASCONNSTATUSA status{};
    status.dwSize = sizeof status;
    EXPECT_EQ(RasGetConnectStatusA(handle(5), &status), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RasHangUpA(handle(5)), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A dial needs the service; one that cannot be started fails at once.
    RASDIALPARAMSA params = paramsFor("ZededarCDPD");
    HRASCONN connection = handle(1);
    EXPECT_EQ(RasDialA(nullptr, nullptr, &params, 0, nullptr, &connection),
              static_cast<DWORD>(ERROR_RASMAN_CANNOT_INITIALIZE));
    EXPECT_EQ(connection, nullptr);
    ::unsetenv("ZAVERAV_RASD");
}

TEST(RasClient, EnumerationBufferRules) {
    zv::testing::TempRoot root;
    FakeService service(root.dir(), [](const Message&, MessageChannel& session) {
        for (int i = 1; i <= 3; ++i)
            session.send({"conn", std::to_string(100 + i), "Entry " + std::to_string(i), "8192", "0", "modem",
                          "Zaverav KT50 CDPD", "COM3"});
        session.send({"end"});
    });
    ASSERT_TRUE(service.ready());
    RASCONNA list[3];
    std::memset(list, 0, sizeof list);
    DWORD size = sizeof list, count = 0;
    list[0].dwSize = 100;
    EXPECT_EQ(RasEnumConnectionsA(list, &size, &count), static_cast<DWORD>(ERROR_INVALID_SIZE));
    list[0].dwSize = sizeof(RASCONNA);
    size = sizeof(RASCONNA);
    EXPECT_EQ(RasEnumConnectionsA(list, &size, &count), static_cast<DWORD>(ERROR_BUFFER_TOO_SMALL));
    EXPECT_EQ(size, 3 * sizeof(RASCONNA));
    EXPECT_EQ(count, 3u);
    size = 0;
    EXPECT_EQ(RasEnumConnectionsA(nullptr, &size, &count), static_cast<DWORD>(ERROR_BUFFER_TOO_SMALL));
    EXPECT_EQ(size, 3 * sizeof(RASCONNA));
    size = 5;
    EXPECT_EQ(RasEnumConnectionsA(nullptr, &size, &count), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RasEnumConnectionsA(list, nullptr, &count), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    size = sizeof list;
    ASSERT_EQ(RasEnumConnectionsA(list, &size, &count), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(size, 3 * sizeof(RASCONNA));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].dwSize, sizeof(RASCONNA));
        EXPECT_EQ(list[i].hrasconn, handle(101 + i));
        EXPECT_EQ(std::string(list[i].szEntryName), "Entry " + std::to_string(i + 1));
        EXPECT_STREQ(list[i].szDeviceType, "modem");
        EXPECT_STREQ(list[i].szDeviceName, "Zaverav KT50 CDPD");
    }
}

TEST(RasClient, StatusAndHangUpAnswers) {
    zv::testing::TempRoot root;
    FakeService service(root.dir(), [](const Message& request, MessageChannel& session) {
        if (request[1] != "42") {
            session.send({"error", "6"});
        } else if (request[0] == "status") {
            session.send({"status", "8193", "629", "modem", "Zaverav KT50 CDPD"});
        } else {
            session.send({"ok"});
        }
    });
    RASCONNSTATUSA status{};
    status.dwSize = sizeof status - 1;
    EXPECT_EQ(RasGetConnectStatusA(handle(42), &status), static_cast<DWORD>(ERROR_INVALID_SIZE));
    status.dwSize = sizeof status;
    ASSERT_EQ(RasGetConnectStatusA(handle(42), &status), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(status.rasconnstate, RASCS_Disconnected);
    EXPECT_EQ(status.dwError, static_cast<DWORD>(ERROR_REMOTE_DISCONNECTION));
    EXPECT_STREQ(status.szDeviceType, "modem");
    EXPECT_STREQ(status.szDeviceName, "Zaverav KT50 CDPD");
    EXPECT_EQ(RasGetConnectStatusA(handle(43), &status), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RasHangUpA(handle(42)), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(RasHangUpA(handle(43)), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RasHangUpA(nullptr), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2], (Message{"hangup", "42"}));
}

TEST(RasClient, DialArgumentsAndImmediateErrors) {
    zv::testing::TempRoot root;
    FakeService service(root.dir(), [](const Message&, MessageChannel& session) { session.send({"error", "602"}); });
    RASDIALPARAMSA params = paramsFor("ZededarCDPD");
    HRASCONN connection = handle(3);
    params.dwSize = 1064;
    EXPECT_EQ(RasDialA(nullptr, nullptr, &params, 0, nullptr, &connection), static_cast<DWORD>(ERROR_INVALID_SIZE));
    EXPECT_EQ(connection, nullptr);
    params.dwSize = sizeof params;
    EXPECT_EQ(sizeof params, 1052u);
    int dummy = 0;
    EXPECT_EQ(RasDialA(nullptr, nullptr, &params, 2, &dummy, &connection), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RasDialA(nullptr, nullptr, nullptr, 0, nullptr, &connection), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RasDialA(nullptr, nullptr, &params, 0, nullptr, nullptr), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(service.requests().empty());
    EXPECT_EQ(RasDialA(nullptr, nullptr, &params, 0, nullptr, &connection), static_cast<DWORD>(ERROR_PORT_ALREADY_OPEN));
    EXPECT_EQ(connection, nullptr);
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0], (Message{"dial", "ZededarCDPD", "1"}));
}

TEST(RasClient, ADialWithoutNotifierReturnsWhenConnectedOrFailed) {
    zv::testing::TempRoot root;
    FakeService service(root.dir(), [](const Message& request, MessageChannel& session) {
        if (request[0] != "dial") {
            session.send({"ok"});
        } else if (request[1] == "Good") {
            connectingDial(request, session);
        } else {
            session.send({"ok", "78"});
            session.send({"event", "78", std::to_string(RASCS_ConnectDevice), "678"});
        }
    });
    RASDIALPARAMSA params = paramsFor("Good");
    HRASCONN connection = nullptr;
    ASSERT_EQ(RasDialA(nullptr, nullptr, &params, 0, nullptr, &connection), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(connection, handle(77));
    params = paramsFor("Bad");
    EXPECT_EQ(RasDialA(nullptr, nullptr, &params, 0, nullptr, &connection), static_cast<DWORD>(ERROR_NO_ANSWER));
    EXPECT_EQ(connection, nullptr);
    // The failed connection was given back.
    auto requests = service.requests();
    EXPECT_EQ(requests.back(), (Message{"hangup", "78"}));
}

struct Recorded {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<RASCONNSTATE, DWORD>> notices;
    std::vector<UINT> messages;
    std::vector<DWORD> threads;
};
Recorded* recorded = nullptr;

void WINAPI dialCallback(UINT message, RASCONNSTATE state, DWORD error) {
    std::lock_guard lock(recorded->mutex);
    recorded->notices.emplace_back(state, error);
    recorded->messages.push_back(message);
    recorded->threads.push_back(GetCurrentThreadId());
    recorded->changed.notify_all();
}

TEST(RasClient, NotifierType0IsCalledForEachNoticeOnAnotherThread) {
    zv::testing::TempRoot root;
    Recorded record;
    recorded = &record;
    FakeService service(root.dir(), [](const Message& request, MessageChannel& session) {
        connectingDial(request, session);
        session.send({"event", "77", std::to_string(RASCS_Disconnected), "629"});
        session.send({"closed", "77"});
    });
    RASDIALPARAMSA params = paramsFor("ZededarCDPD");
    HRASCONN connection = nullptr;
    ASSERT_EQ(RasDialA(nullptr, nullptr, &params, 0, reinterpret_cast<LPVOID>(dialCallback), &connection),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(connection, handle(77));
    std::unique_lock lock(record.mutex);
    ASSERT_TRUE(record.changed.wait_for(lock, std::chrono::seconds(10), [&] { return record.notices.size() == 5; }));
    EXPECT_EQ(record.notices, (std::vector<std::pair<RASCONNSTATE, DWORD>>{{RASCS_OpenPort, 0},
                                                                             {RASCS_PortOpened, 0},
                                                                             {RASCS_ConnectDevice, 0},
                                                                             {RASCS_Connected, 0},
                                                                             {RASCS_Disconnected, 629}}));
    for (UINT m : record.messages) EXPECT_EQ(m, static_cast<UINT>(WM_RASDIALEVENT));
    for (DWORD t : record.threads) EXPECT_NE(t, GetCurrentThreadId());
    recorded = nullptr;
}

TEST(RasClient, AWindowNotifierIsPostedTheRasDialEventMessage) {
    zv::testing::TempRoot root;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "RasDialTest";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "RasDialTest", "panel", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_TRUE(window);
    FakeService service(root.dir(), [](const Message& request, MessageChannel& session) {
        connectingDial(request, session);
        session.send({"closed", "77"});
    });
    const UINT dialEvent = RegisterWindowMessageA("RasDialEvent");
    ASSERT_NE(dialEvent, 0u);
    RASDIALPARAMSA params = paramsFor("ZededarCDPD");
    HRASCONN connection = nullptr;
    ASSERT_EQ(RasDialA(nullptr, nullptr, &params, 0xFFFFFFFF, window, &connection), static_cast<DWORD>(ERROR_SUCCESS));
    std::vector<WPARAM> states;
    MSG msg;
    for (int i = 0; i < 2000 && states.size() < 4; ++i) {
        if (PeekMessageA(&msg, window, dialEvent, dialEvent, PM_REMOVE)) {
            states.push_back(msg.wParam);
            EXPECT_EQ(msg.lParam, 0);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    EXPECT_EQ(states, (std::vector<WPARAM>{RASCS_OpenPort, RASCS_PortOpened, RASCS_ConnectDevice, RASCS_Connected}));
    DestroyWindow(window);
}

}  // namespace
