// ModemLink over real loopback UDP in a temporary root whose link port is a free port.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "link_test_peer.h"
#include "modemlink/modem_link.h"
#include "modemlink/status_requests.h"
#include "temp_root.h"
#include "win32.h"
#include "zv/clock.h"
#include "zv/window_poster.h"

namespace {

using linktest::Packet;

constexpr int kComNumber = 3;

// What the socket layer posted to windows, in order.
class NoticeRecorder {
public:
    struct Notice {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    NoticeRecorder() {
        zv::setWindowPoster([this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            std::lock_guard lock(mutex_);
            notices_.push_back({window, message, wParam, lParam});
            changed_.notify_all();
            return true;
        });
    }
    ~NoticeRecorder() { zv::setWindowPoster({}); }

    // Waits (at most 5 s) until `count` notices were posted; false if they did not come.
    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return notices_.size() >= count; });
    }
    std::vector<Notice> Notices() {
        std::lock_guard lock(mutex_);
        return notices_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Notice> notices_;
};

HWND FakeWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5150)); }

Packet Bytes(int count, int first = 0) {
    Packet p(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(first + i);
    return p;
}

class LinkSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        linkPort_ = linktest::FreeUdpPort();
        ASSERT_NE(linkPort_, 0);
        ASSERT_TRUE(linktest::UseLinkPort(linkPort_));
    }

    // Receives with a wait; the datagram was sent over loopback before, so it is already there.
    Packet ReceiveOne(ModemLink& link, int waitSeconds = 1) {
        BYTE buffer[kLinkBufferSize];
        int n = link.Receive(buffer, sizeof buffer, waitSeconds);
        return Packet(buffer, buffer + (n > 0 ? n : 0));
    }

    zv::testing::TempRoot root_;
    uint16_t linkPort_ = 0;
    linktest::FakeModemEndpoint modem_;
};

TEST_F(LinkSocketTest, OpenBindsTheLinkPortAndTakesDatagramsFromAnySender) {
    ModemLink link;
    ASSERT_TRUE(link.Open());
    EXPECT_TRUE(link.IsOpen());
    ASSERT_TRUE(modem_.SendTo(linkPort_, Bytes(14, 0x40)));
    EXPECT_EQ(ReceiveOne(link), Bytes(14, 0x40));

    linktest::FakeModemEndpoint stranger;
    ASSERT_TRUE(stranger.SendTo(linkPort_, Bytes(4, 1)));
    EXPECT_EQ(ReceiveOne(link), Bytes(4, 1));
    link.Close();
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(LinkSocketTest, SecondOpenFailsAtTheBind) {
    ModemLink first, second;
    ASSERT_TRUE(first.Open());
    EXPECT_FALSE(second.Open());
    EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
    EXPECT_FALSE(second.IsOpen());

    // The same object opened again fails the same way and keeps its working socket.
    EXPECT_FALSE(first.Open());
    EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
    ASSERT_TRUE(first.IsOpen());
    ASSERT_TRUE(modem_.SendTo(linkPort_, Bytes(6)));
    EXPECT_EQ(ReceiveOne(first), Bytes(6));

    // Once the first closes, the port is free again.
    first.Close();
    EXPECT_TRUE(second.Open());
}

TEST_F(LinkSocketTest, FailedOpenLeavesTheSocketLibraryAsItWas) {
    // The program's own start of the library (the wizard's ping) stays the only one left.
    WSADATA data;
    ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    ModemLink holder, failing;
    ASSERT_TRUE(holder.Open());
    EXPECT_FALSE(failing.Open());
    holder.Close();
    EXPECT_TRUE(failing.Open());
    failing.Close();
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);   // no start left behind by the links
}

TEST_F(LinkSocketTest, ClosedLinkSendsAndReceivesNothing) {
    ModemLink link;
    BYTE buffer[kLinkBufferSize];
    EXPECT_FALSE(link.Send(BuildGet(MOB_EID)));
    EXPECT_EQ(link.Receive(buffer, sizeof buffer, 0), 0);
    EXPECT_FALSE(link.Attach(FakeWindow(), WM_MODEM_DATAGRAM));
    link.Close();
    link.Close();
    EXPECT_FALSE(link.IsOpen());
    ASSERT_TRUE(link.Open());
    link.Close();
    link.Close();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.Send(BuildGet(MOB_EID)));
}

TEST_F(LinkSocketTest, DatagramOverTheBufferIsDropped) {
    ModemLink link;
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(modem_.SendTo(linkPort_, Bytes(129)));
    ASSERT_TRUE(modem_.SendTo(linkPort_, Bytes(128, 7)));
    ASSERT_TRUE(modem_.SendTo(linkPort_, Bytes(200)));
    ASSERT_TRUE(modem_.SendTo(linkPort_, Bytes(5, 9)));
    EXPECT_EQ(ReceiveOne(link), Packet());       // 129 bytes: dropped
    EXPECT_EQ(ReceiveOne(link), Bytes(128, 7));  // exactly the buffer: taken
    EXPECT_EQ(ReceiveOne(link), Packet());       // 200 bytes: dropped
    EXPECT_EQ(ReceiveOne(link), Bytes(5, 9));    // the next one is read whole
}

TEST_F(LinkSocketTest, ReceiveWithNothingWaitingReturnsZero) {
    // The wait runs on the layer's clock: a fake clock makes it end at once.
    struct FakeClockInstalled {
        zv::FakeClock clock;
        FakeClockInstalled() { zv::setClock(&clock); }
        ~FakeClockInstalled() { zv::setClock(nullptr); }
    } fake;
    ModemLink link;
    ASSERT_TRUE(link.Open());
    BYTE buffer[kLinkBufferSize];
    EXPECT_EQ(link.Receive(buffer, sizeof buffer, 10), 0);
    // Without notices the socket blocks, yet a read "at once" looks first and does not hang.
    EXPECT_EQ(link.Receive(buffer, sizeof buffer, 0), 0);
}

TEST_F(LinkSocketTest, NoticeThenReadAndStaleNoticeReadsNothingAtOnce) {
    NoticeRecorder recorder;
    ModemLink link;
    ASSERT_TRUE(link.Open(FakeWindow()));
    ASSERT_TRUE(modem_.SendTo(linkPort_, Bytes(8, 0x10)));
    ASSERT_TRUE(recorder.WaitFor(1));
    auto notices = recorder.Notices();
    EXPECT_EQ(notices[0].window, FakeWindow());
    EXPECT_EQ(notices[0].message, 1025u);
    EXPECT_EQ(WSAGETSELECTEVENT(notices[0].lParam), FD_READ);

    // The datagram is taken by a read with a wait (as the wizard's receiver does), so the notice
    // that announced it is stale by the time the monitor-style read comes.
    EXPECT_EQ(ReceiveOne(link), Bytes(8, 0x10));
    BYTE buffer[kLinkBufferSize];
    WSASetLastError(0);
    EXPECT_EQ(link.Receive(buffer, sizeof buffer, 0), 0);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);   // read at once, did not block

    // Notices go on after the reads.
    ASSERT_TRUE(modem_.SendTo(linkPort_, Bytes(3, 0x20)));
    ASSERT_TRUE(recorder.WaitFor(2));
    EXPECT_EQ(ReceiveOne(link, 0), Bytes(3, 0x20));
}

TEST_F(LinkSocketTest, AttachSendsNoticesWithTheGivenMessage) {
    NoticeRecorder recorder;
    ModemLink link;
    ASSERT_TRUE(link.Open());
    ASSERT_TRUE(link.Attach(FakeWindow(), WM_MODEM_DATAGRAM));
    ASSERT_TRUE(modem_.SendTo(linkPort_, Bytes(4)));
    ASSERT_TRUE(recorder.WaitFor(1));
    EXPECT_EQ(recorder.Notices()[0].message, WM_MODEM_DATAGRAM);
    EXPECT_EQ(recorder.Notices()[0].window, FakeWindow());
    EXPECT_EQ(ReceiveOne(link, 0), Bytes(4));
}

TEST_F(LinkSocketTest, SendGoesToTheModemWhileTheLinkIsUp) {
    ModemLink link;
    ASSERT_TRUE(link.Open());
    // No dial-up connection: the datagram is accepted and goes nowhere.
    EXPECT_TRUE(link.Send(BuildGet(MOB_VERSION)));

    ASSERT_TRUE(modem_.ConnectLink(root_.dir(), kComNumber));
    ASSERT_TRUE(link.Send(BuildGet(MOB_EID)));
    EXPECT_EQ(modem_.Receive(5000), Packet({0x00, 0x01, 0x00, 0x00}));
    ASSERT_TRUE(link.Send(BuildChannelLock(333, true)));
    EXPECT_EQ(modem_.Receive(5000), Packet({0x02, 0x26, 0x00, 0x0A, 0x4D, 0x01, 0, 0, 1, 0, 0, 0, 0, 0}));

    // The modem's answer comes back to the link's port.
    ASSERT_TRUE(modem_.SendTo(linkPort_, Packet({0x01, 0x01, 0x00, 0x06, 1, 2, 3, 4, 5, 6})));
    EXPECT_EQ(ReceiveOne(link), Packet({0x01, 0x01, 0x00, 0x06, 1, 2, 3, 4, 5, 6}));
    modem_.DisconnectLink(root_.dir(), kComNumber);
}

}  // namespace
