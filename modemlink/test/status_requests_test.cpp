// Every request the programs send, byte for byte.
#include <gtest/gtest.h>

#include "modemlink/status_requests.h"
#include "status_test_support.h"

namespace {

struct RequestCase {
    const char* name;
    StatusRequest request;
    Bytes bytes;
};

const BYTE kPowerAsRead[kPowerCfgPayload] = {0x11, 0x22, 0x33, 0x44, 5, 6, 7, 8, 9, 10};
const BYTE kSpniList[kSpniListPayload] = {4, 0xD2, 0x04, 0x2E, 0x16, 0, 0, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
const DWORD kNeis[4] = {0x0A010203, 0, 0xC0A80001, 0xFFFFFFFF};

const RequestCase kCases[] = {
    {"get of message 0", BuildGet(MOB_VERSION), Datagram({0x00, 0x00, 0x00, 0x00})},
    {"get of MOB_CARD_STATE", BuildGet(MOB_CARD_STATE), Datagram({0x00, 0xA0, 0x00, 0x00})},
    {"get of MOB_SN_STATE", BuildGet(MOB_SN_STATE), Datagram({0x00, 0x40, 0x00, 0x00})},
    {"reports on", BuildReportsRequest(true), Datagram({0x02, 0x02, 0x00, 0x01, 0x01})},
    {"reports off", BuildReportsRequest(false), Datagram({0x02, 0x02, 0x00, 0x01, 0x00})},
    {"exit to wireline", BuildExitToWireline(), Datagram({0x02, 0x04, 0x00, 0x01, 0x50})},
    {"register", BuildRegistrationRequest(true),
     Datagram({0x02, 0x40, 0x00, 0x0C, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0})},
    {"deregister", BuildRegistrationRequest(false),
     Datagram({0x02, 0x40, 0x00, 0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
    {"auto-registration on", BuildAutoRegRequest(true), Datagram({0x02, 0x48, 0x00, 0x04, 1, 0, 0, 0})},
    {"auto-registration off", BuildAutoRegRequest(false), Datagram({0x02, 0x48, 0x00, 0x04, 0, 0, 0, 0})},
    {"channel lock 799", BuildChannelLock(799, true),
     Datagram({0x02, 0x26, 0x00, 0x0A, 0x1F, 0x03, 0, 0, 1, 0, 0, 0, 0, 0})},
    {"channel lock 1023", BuildChannelLock(1023, true),
     Datagram({0x02, 0x26, 0x00, 0x0A, 0xFF, 0x03, 0, 0, 1, 0, 0, 0, 0, 0})},
    {"channel release", BuildChannelRelease(), Datagram({0x02, 0x26, 0x00, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
    {"NEI list", BuildNeiListSet(kNeis),
     Datagram({0x02, 0x43, 0x00, 0x10, 0x03, 0x02, 0x01, 0x0A, 0, 0, 0, 0, 0x01, 0x00, 0xA8, 0xC0, 0xFF, 0xFF, 0xFF,
               0xFF})},
    {"account", BuildAccountSet(2, 1), Datagram({0x02, 0x44, 0x00, 0x02, 2, 1})},
    {"power configuration keeps all but the sleep time-out", BuildPowerCfgSet(kPowerAsRead, 600),
     Datagram({0x02, 0x32, 0x00, 0x0A, 0x11, 0x22, 0x58, 0x02, 5, 6, 7, 8, 9, 10})},
    {"remote configuration", BuildRemoteCfgSet(20481, 1), Datagram({0x02, 0x45, 0x00, 0x04, 0x01, 0x50, 1, 0})},
    {"SPNI list", BuildSpniListSet(kSpniList),
     Datagram({0x02, 0x25, 0x00, 0x15, 4, 0xD2, 0x04, 0x2E, 0x16, 0, 0, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
               12})},
    {"acquisition preference", BuildAcqPrefSet(3, 2, 0x7E), Datagram({0x02, 0x22, 0x00, 0x03, 3, 2, 0x7E})},
    {"set with a null payload sends zeros", BuildSet(MOB_AUTO_REG, nullptr, 4), Datagram({0x02, 0x48, 0x00, 0x04, 0, 0, 0, 0})},
    {"set with no payload", BuildSet(MOB_REPORTS, nullptr, 0), Datagram({0x02, 0x02, 0x00, 0x00})},
};

TEST(StatusRequests, ByteForByte) {
    for (const RequestCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HexOf(c.request.data(), c.request.size()), HexOf(c.bytes.data(), static_cast<int>(c.bytes.size())));
    }
}

// The configuration tool's sets carry exactly the headers and total sizes it is known by.
TEST(StatusRequests, ToolkitSetSizes) {
    struct SizeCase {
        StatusRequest request;
        int total;
    } cases[] = {
        {BuildNeiListSet(kNeis), 20},          {BuildAccountSet(0, 1), 6},          {BuildPowerCfgSet(kPowerAsRead, 0), 14},
        {BuildRemoteCfgSet(0, 2), 8},          {BuildSpniListSet(kSpniList), 25},   {BuildAcqPrefSet(0, 0, 0), 7},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(c.request.size(), c.total);
        EXPECT_EQ(c.request.bytes[3], c.total - kHeaderSize);
    }
}

TEST(StatusRequests, SetLengthIsCutToWhatTheLengthByteHolds) {
    BYTE payload[300];
    for (int i = 0; i < 300; ++i) payload[i] = static_cast<BYTE>(i);
    StatusRequest request = BuildSet(MOB_VERSION, payload, 300);
    EXPECT_EQ(request.size(), kHeaderSize + 255);
    EXPECT_EQ(request.bytes[3], 255);
    EXPECT_EQ(request.bytes[kHeaderSize + 254], 254);
    EXPECT_EQ(BuildSet(MOB_VERSION, payload, -5).size(), kHeaderSize);
}

}  // namespace
