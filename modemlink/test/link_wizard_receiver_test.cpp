// The wizard's receiver over real loopback UDP: what it sends when it opens and on each tick,
// and how the modem's answers reach its status and its marks.
#include <gtest/gtest.h>

#include <string>

#include "link_test_peer.h"
#include "modemlink/status_requests.h"
#include "modemlink/wizard_status_receiver.h"
#include "temp_root.h"

namespace {

using linktest::Packet;

constexpr int kComNumber = 3;
const Packet kReportsOn = {0x02, 0x02, 0x00, 0x01, 0x01};
const Packet kGetEid = {0x00, 0x01, 0x00, 0x00};
const Packet kGetVersion = {0x00, 0x00, 0x00, 0x00};

class WizardReceiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        linkPort_ = linktest::FreeUdpPort();
        ASSERT_TRUE(linktest::UseLinkPort(linkPort_));
        ASSERT_TRUE(modem_.ConnectLink(root_.dir(), kComNumber));
    }
    void TearDown() override { modem_.DisconnectLink(root_.dir(), kComNumber); }

    // The datagrams that reached the modem, until none comes for a moment.
    std::vector<Packet> Sent(size_t expected) {
        std::vector<Packet> sent;
        while (sent.size() < expected) {
            auto p = modem_.Receive(5000);
            if (!p) break;
            sent.push_back(*p);
        }
        return sent;
    }

    zv::testing::TempRoot root_;
    uint16_t linkPort_ = 0;
    linktest::FakeModemEndpoint modem_;
};

TEST_F(WizardReceiverTest, OpenTurnsReportsOnAndTicksAskForWhatIsMissing) {
    WizardStatusReceiver receiver;
    ASSERT_TRUE(receiver.Open());
    EXPECT_EQ(Sent(1), std::vector<Packet>({kReportsOn}));
    EXPECT_TRUE(receiver.Awaiting(WizardReport::Eid));
    EXPECT_FALSE(receiver.Snapshot().registered);

    receiver.Tick();
    EXPECT_EQ(Sent(3), std::vector<Packet>({kGetEid, kGetVersion, kReportsOn}));

    // The EID reply and a registration report arrive.
    ASSERT_TRUE(modem_.SendTo(linkPort_, {0x01, 0x01, 0x00, 0x06, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(receiver.OnDatagram(), MOB_EID);
    ASSERT_TRUE(modem_.SendTo(linkPort_, {0x05, 0x40, 0x00, 0x0C, 3, 2, 1, 10, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(receiver.OnDatagram(), MOB_SN_STATE);
    // The wizard does not decode the account; it clears no mark and changes nothing.
    ASSERT_TRUE(modem_.SendTo(linkPort_, {0x01, 0x44, 0x00, 0x02, 2, 1}));
    EXPECT_EQ(receiver.OnDatagram(), kNothingHandled);

    ModemStatus status = receiver.Snapshot();
    EXPECT_STREQ(status.eid, "06-05-04-03-02-01");
    EXPECT_TRUE(status.registered);
    EXPECT_STREQ(status.nei, "10.1.2.3");
    EXPECT_EQ(status.activeAccount, 0);
    EXPECT_FALSE(receiver.Awaiting(WizardReport::Eid));
    EXPECT_FALSE(receiver.Awaiting(WizardReport::Registration));

    receiver.Tick();
    EXPECT_EQ(Sent(2), std::vector<Packet>({kGetVersion, kReportsOn}));

    // A radio report in service: the tick asks for temperature and BLER.
    ASSERT_TRUE(modem_.SendTo(linkPort_, {0x05, 0x26, 0x00, 0x0A, 0x4D, 0x01, 0xD2, 0x04, 0, 28, 2, 1, 128, 0}));
    EXPECT_EQ(receiver.OnDatagram(), MOB_RRM_STATE);
    ASSERT_TRUE(modem_.SendTo(linkPort_, {0x01, 0x00, 0x00, 0x06, 0, 0, 'K', 'T', '5', 0}));
    EXPECT_EQ(receiver.OnDatagram(), MOB_VERSION);
    EXPECT_EQ(receiver.Snapshot().channelState, kChannelInService);
    EXPECT_EQ(receiver.Snapshot().rssiDbm, -85);
    EXPECT_STREQ(receiver.Snapshot().version, "KT5");
    receiver.Tick();
    EXPECT_EQ(Sent(2), std::vector<Packet>({Packet{0x00, 0x2E, 0x00, 0x00}, Packet{0x00, 0x2F, 0x00, 0x00}}));
    receiver.Close();
}

TEST_F(WizardReceiverTest, OpenFailsWhileThePortIsHeld) {
    ModemLink holder;
    ASSERT_TRUE(holder.Open());
    WizardStatusReceiver receiver;
    EXPECT_FALSE(receiver.Open());
    EXPECT_FALSE(receiver.Awaiting(WizardReport::Eid));
    holder.Close();
    EXPECT_TRUE(receiver.Open());
    receiver.Close();
}

TEST_F(WizardReceiverTest, ReopeningAwaitsEverythingAndForgetsTheRegistration) {
    WizardStatusReceiver receiver;
    ASSERT_TRUE(receiver.Open());
    ASSERT_TRUE(modem_.SendTo(linkPort_, {0x05, 0x40, 0x00, 0x0C, 3, 2, 1, 10, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(receiver.OnDatagram(), MOB_SN_STATE);
    EXPECT_TRUE(receiver.Snapshot().registered);
    receiver.Close();
    EXPECT_EQ(receiver.OnDatagram(), kNothingHandled);   // a notice after the close reads nothing

    ASSERT_TRUE(receiver.Open());
    EXPECT_FALSE(receiver.Snapshot().registered);
    EXPECT_TRUE(receiver.Awaiting(WizardReport::Registration));
    receiver.Close();
}

}  // namespace
