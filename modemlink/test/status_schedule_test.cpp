// The wizard's request schedule: what each poll tick asks for, depending on what has been
// answered and on the channel state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modemlink/status_requests.h"
#include "modemlink/wizard_status_receiver.h"
#include "status_test_support.h"

namespace {

std::vector<std::string> Hex(const std::vector<StatusRequest>& requests) {
    std::vector<std::string> out;
    for (const StatusRequest& r : requests) out.push_back(HexOf(r.data(), r.size()));
    return out;
}

struct TickCase {
    const char* name;
    std::vector<int> decoded;   // messages decoded since the link opened
    int channelState;
    std::vector<std::string> sent;
};

const std::string kGetEid = "00 01 00 00";
const std::string kGetVersion = "00 00 00 00";
const std::string kReportsOn = "02 02 00 01 01";
const std::string kGetTemperature = "00 2E 00 00";
const std::string kGetBler = "00 2F 00 00";

const TickCase kCases[] = {
    {"nothing answered yet", {}, kChannelScanning, {kGetEid, kGetVersion, kReportsOn}},
    {"EID answered", {MOB_EID}, kChannelScanning, {kGetVersion, kReportsOn}},
    {"version answered", {MOB_VERSION}, kChannelScanning, {kGetEid, kReportsOn}},
    {"radio state answered, registration not", {MOB_EID, MOB_VERSION, MOB_RRM_STATE}, kChannelScanning, {kReportsOn}},
    {"registration answered, radio state not", {MOB_EID, MOB_VERSION, MOB_SN_STATE}, kChannelScanning, {kReportsOn}},
    {"all four answered, scanning", {MOB_SN_STATE, MOB_RRM_STATE, MOB_VERSION, MOB_EID}, kChannelScanning, {}},
    {"all four answered, sleeping", {MOB_SN_STATE, MOB_RRM_STATE, MOB_VERSION, MOB_EID}, kChannelSleeping, {}},
    {"all four answered, in service", {MOB_SN_STATE, MOB_RRM_STATE, MOB_VERSION, MOB_EID}, kChannelInService,
     {kGetTemperature, kGetBler}},
    {"in service, nothing answered", {}, kChannelInService, {kGetEid, kGetVersion, kReportsOn, kGetTemperature, kGetBler}},
    {"RSSI and traffic clear nothing", {MOB_RSSI, MOB_TRAFFIC, MOB_BLER, MOB_TEMPERATURE, kRefusedReplyEvent,
                                        kNothingHandled}, kChannelScanning, {kGetEid, kGetVersion, kReportsOn}},
};

TEST(WizardSchedule, TickRequests) {
    for (const TickCase& c : kCases) {
        SCOPED_TRACE(c.name);
        WizardRequestSchedule schedule;
        schedule.Reset();
        for (int id : c.decoded) schedule.Decoded(id);
        EXPECT_EQ(Hex(schedule.TickRequests(c.channelState)), c.sent);
    }
}

TEST(WizardSchedule, ResetAwaitsEverythingAgain) {
    WizardRequestSchedule schedule;
    EXPECT_FALSE(schedule.Awaiting(WizardReport::Eid));
    EXPECT_TRUE(schedule.TickRequests(kChannelScanning).empty());
    schedule.Reset();
    for (WizardReport r : {WizardReport::Eid, WizardReport::Version, WizardReport::RadioState, WizardReport::Registration})
        EXPECT_TRUE(schedule.Awaiting(r));
    schedule.Decoded(MOB_EID);
    schedule.Decoded(MOB_SN_STATE);
    EXPECT_FALSE(schedule.Awaiting(WizardReport::Eid));
    EXPECT_FALSE(schedule.Awaiting(WizardReport::Registration));
    EXPECT_TRUE(schedule.Awaiting(WizardReport::Version));
    schedule.Reset();
    EXPECT_TRUE(schedule.Awaiting(WizardReport::Eid));
    EXPECT_TRUE(schedule.Awaiting(WizardReport::Registration));
}

}  // namespace
