// WSAAsyncSelect: one notice per datagram, re-armed by each read, as Winsock posts them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "link_root.h"
#include "win32.h"

namespace {

constexpr UINT kNotice = WM_USER + 1;  // the link's message 1025

class AsyncSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "AsyncSelectTest";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "AsyncSelectTest", "link", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
        WSADATA data;
        WSAStartup(MAKEWORD(1, 1), &data);
        port = zv::testing::freeUdpPort();
        s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(port);
        local.sin_addr.s_addr = inet_addr("127.0.0.1");
        bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    void TearDown() override {
        closesocket(s);
        WSACleanup();
        DestroyWindow(window);
    }
    // The next notice, within a few seconds.
    bool waitForNotice(MSG& msg) {
        for (int i = 0; i < 1000; ++i) {
            if (PeekMessageA(&msg, window, kNotice, kNotice, PM_REMOVE)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // What the program does with a notice: one read.
    std::string readOnce() {
        char buffer[128];
        int n = recv(s, buffer, sizeof buffer, 0);
        if (n == SOCKET_ERROR) return "error " + std::to_string(WSAGetLastError());
        return std::string(buffer, static_cast<size_t>(n));
    }

    zv::testing::LinkRoot root;
    HWND window = nullptr;
    SOCKET s = INVALID_SOCKET;
    u_short port = 0;
    zv::testing::FakeEndpoint peer;
};

TEST_F(AsyncSelectTest, EachReadReArmsTheNoticeAndAStaleOneFindsNothing) {
    ASSERT_TRUE(window);
    ASSERT_EQ(WSAAsyncSelect(s, window, kNotice, FD_READ), 0);
    ASSERT_TRUE(peer.sendTo("one", port));
    ASSERT_TRUE(peer.sendTo("two", port));
    std::vector<std::string> reads;
    MSG msg;
    for (int notices = 0; notices < 2; ++notices) {
        ASSERT_TRUE(waitForNotice(msg));
        EXPECT_EQ(msg.wParam, static_cast<WPARAM>(s));
        EXPECT_EQ(WSAGETSELECTEVENT(msg.lParam), FD_READ);
        EXPECT_EQ(WSAGETSELECTERROR(msg.lParam), 0);
        reads.push_back(readOnce());
    }
    ASSERT_TRUE(peer.sendTo("three", port));
    ASSERT_TRUE(waitForNotice(msg));
    reads.push_back(readOnce());
    // A notice that came without a datagram would show here as a failed read.
    EXPECT_EQ(reads, (std::vector<std::string>{"one", "two", "three"}));
    // The socket does not block: a read with nothing waiting fails at once.
    EXPECT_EQ(readOnce(), "error " + std::to_string(WSAEWOULDBLOCK));
    u_long blocking = 0;
    EXPECT_EQ(ioctlsocket(s, FIONBIO, &blocking), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST_F(AsyncSelectTest, ADatagramWaitingAtRegistrationIsAnnouncedAndCancellingStopsNotices) {
    ASSERT_TRUE(peer.sendTo("early", port));
    // Make sure it is there before registering.
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval wait{5, 0};
    ASSERT_EQ(select(0, &set, nullptr, nullptr, &wait), 1);
    ASSERT_EQ(WSAAsyncSelect(s, window, kNotice, FD_READ), 0);
    MSG msg;
    ASSERT_TRUE(waitForNotice(msg));
    EXPECT_EQ(readOnce(), "early");
    ASSERT_EQ(WSAAsyncSelect(s, window, 0, 0), 0);
    ASSERT_TRUE(peer.sendTo("unannounced", port));
    ASSERT_EQ(select(0, &set, nullptr, nullptr, &wait), 1);
    EXPECT_EQ(readOnce(), "unannounced");
    EXPECT_FALSE(PeekMessageA(&msg, window, kNotice, kNotice, PM_REMOVE));
    // Without a registration the socket may block again.
    u_long blocking = 0;
    EXPECT_EQ(ioctlsocket(s, FIONBIO, &blocking), 0);
}

TEST_F(AsyncSelectTest, BadArguments) {
    EXPECT_EQ(WSAAsyncSelect(s, nullptr, kNotice, FD_READ), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    EXPECT_EQ(WSAAsyncSelect(static_cast<SOCKET>(54321), window, kNotice, FD_READ), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

}  // namespace
