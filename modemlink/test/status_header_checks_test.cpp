// What each program accepts from the modem: the monitor's, the wizard's and the configuration
// tool's header checks side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "modemlink/status_decoder.h"
#include "status_test_support.h"

namespace {

struct HeaderCase {
    const char* name;
    Bytes datagram;
    MonitorVerdict monitor;
    bool wizard;
    ToolkitReply toolkit;
};

using MV = MonitorVerdict;
using TR = ToolkitReply;

const HeaderCase kCases[] = {
    // op, msgId, status, length
    {"get reply of the version", Datagram({1, 0, 0, 0}), MV::Decode, true, TR::NotAnAnswer},
    {"get reply of the EID", Datagram({1, 1, 0, 0}), MV::Decode, true, TR::GetAnswered},
    {"radio report", Datagram({5, 38, 0, 0}), MV::Decode, true, TR::NotAnAnswer},
    {"RSSI report", Datagram({5, 40, 0, 0}), MV::Decode, true, TR::NotAnAnswer},
    {"registration report", Datagram({5, 64, 0, 0}), MV::Decode, true, TR::NotAnAnswer},
    {"registration get reply", Datagram({1, 64, 0, 0}), MV::Decode, true, TR::NotAnAnswer},
    {"traffic report", Datagram({5, 65, 0, 0}), MV::Decode, true, TR::NotAnAnswer},
    {"reports get reply", Datagram({1, 2, 0, 0}), MV::Decode, false, TR::NotAnAnswer},
    {"counters get reply", Datagram({1, 7, 0, 0}), MV::Decode, false, TR::NotAnAnswer},
    {"temperature get reply", Datagram({1, 46, 0, 0}), MV::Decode, false, TR::NotAnAnswer},
    {"BLER get reply", Datagram({1, 47, 0, 0}), MV::Decode, false, TR::NotAnAnswer},
    {"card state get reply", Datagram({1, 160, 0, 0}), MV::Decode, false, TR::NotAnAnswer},
    {"acquisition preference get reply", Datagram({1, 34, 0, 0}), MV::Decode, false, TR::GetAnswered},
    {"SPNI list get reply", Datagram({1, 37, 0, 0}), MV::Decode, false, TR::GetAnswered},
    {"power configuration get reply", Datagram({1, 50, 0, 0}), MV::Decode, false, TR::GetAnswered},
    {"NEI list get reply", Datagram({1, 67, 0, 0}), MV::Decode, false, TR::GetAnswered},
    {"account get reply", Datagram({1, 68, 0, 0}), MV::Decode, false, TR::GetAnswered},
    {"remote configuration get reply", Datagram({1, 69, 0, 0}), MV::Decode, false, TR::GetAnswered},
    {"NEI list as a report", Datagram({5, 67, 0, 0}), MV::Decode, false, TR::NotAnAnswer},
    {"set reply of anything", Datagram({3, 99, 0, 0}), MV::Drop, false, TR::SetAnswered},
    {"set reply of the NEI list", Datagram({3, 67, 0, 0}), MV::Drop, false, TR::SetAnswered},
    {"a get (op 0) coming back", Datagram({0, 1, 0, 0}), MV::Drop, false, TR::NotAnAnswer},
    {"a set (op 2) coming back", Datagram({2, 1, 0, 0}), MV::Drop, false, TR::NotAnAnswer},
    {"op 4", Datagram({4, 38, 0, 0}), MV::Drop, false, TR::NotAnAnswer},
    {"status 0x83 get reply", Datagram({1, 160, 0x83, 0}), MV::Refused, false, TR::Failed},
    {"status 0x83 report", Datagram({5, 38, 0x83, 0}), MV::Refused, false, TR::Failed},
    {"status 0x83 set reply", Datagram({3, 68, 0x83, 0}), MV::Drop, false, TR::Failed},
    {"status 0x83 with op 0", Datagram({0, 1, 0x83, 0}), MV::Drop, false, TR::Failed},
    {"status 1 get reply", Datagram({1, 1, 1, 0}), MV::Drop, false, TR::Failed},
    {"status 0x82 report", Datagram({5, 38, 0x82, 0}), MV::Drop, false, TR::Failed},
    {"status 0xFF set reply", Datagram({3, 67, 0xFF, 0}), MV::Drop, false, TR::Failed},
    {"unknown message reply", Datagram({1, 200, 0, 0}), MV::Decode, false, TR::NotAnAnswer},
    {"three bytes", Datagram({1, 1, 0}), MV::Drop, false, TR::NotAnAnswer},
    {"empty", Bytes{}, MV::Drop, false, TR::NotAnAnswer},
};

TEST(StatusHeaderChecks, ThreeProgramsTable) {
    for (const HeaderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const BYTE* data = c.datagram.empty() ? nullptr : c.datagram.data();
        int length = static_cast<int>(c.datagram.size());
        EXPECT_EQ(CheckMonitorHeader(data, length), c.monitor);
        EXPECT_EQ(CheckWizardHeader(data, length), c.wizard);
        EXPECT_EQ(CheckToolkitReply(data, length), c.toolkit);
    }
}

TEST(StatusHeaderChecks, Catalogue) {
    const int ids[] = {0, 1, 2, 4, 7, 34, 37, 38, 40, 46, 47, 50, 64, 65, 67, 68, 69, 72, 160};
    int found = 0;
    for (int id = 0; id < 256; ++id) {
        bool listed = std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
        EXPECT_EQ(IsCatalogueMessage(static_cast<BYTE>(id)), listed) << id;
        found += listed;
    }
    EXPECT_EQ(found, 19);
}

}  // namespace
