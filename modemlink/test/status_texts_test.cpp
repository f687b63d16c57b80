// The registration code and radio event tables.
#include <gtest/gtest.h>

#include <cstring>

#include "modemlink/status_texts.h"

namespace {

struct RegCase {
    int firstCode;
    int lastCode;
    DWORD nei;
    int id;
    const char* text;
};

const RegCase kRegCases[] = {
    {0, 0, 0, 113, "Registered: %s"},
    {1, 1, 0, 114, "Registration denied"},
    {2, 2, 0, 115, "Registration failure: Rejected by network"},
    {3, 3, 0, 116, "Registration denied: Not authorized for network"},
    {4, 5, 0, 128, "Registration denied: Authentication failure"},
    {6, 6, 0, 117, "Registration denied: Usage limits exceeded"},
    {7, 7, 0, 118, "Local service denied: Try alternate carrier"},
    {8, 246, 0x0A010203, 114, "Registration denied"},
    {247, 247, 0x0A010203, 172, "Registration disabled"},
    {247, 247, 1, 172, "Registration disabled"},
    {247, 247, 0, 119, "Device is not configured"},
    {248, 248, 0, 120, "Inter-area cell transfer in progress"},
    {249, 249, 0, 121, "No encryption key received; retrying..."},
    {250, 250, 0, 122, "Initializing encryption..."},
    {251, 251, 0, 123, "Establishing data link..."},
    {252, 252, 0, 124, "Unable to start data link"},
    {253, 253, 0, 125, "Registration sent; awaiting confirmation..."},
    {254, 254, 0, 126, "Deregistered at user request"},
    {255, 255, 0, 127, "Registration failure: No response from network"},
};

TEST(StatusTexts, RegistrationCodes) {
    for (const RegCase& c : kRegCases) {
        for (int code = c.firstCode; code <= c.lastCode; ++code) {
            SCOPED_TRACE(code);
            int id = RegCodeText(static_cast<BYTE>(code), c.nei);
            EXPECT_EQ(id, c.id);
            ASSERT_NE(StatusText(id), nullptr);
            EXPECT_STREQ(StatusText(id), c.text);
        }
    }
}

// Only 247 looks at the NEI.
TEST(StatusTexts, OnlyCode247DependsOnTheNei) {
    for (int code = 0; code < 256; ++code) {
        if (code == 247) continue;
        EXPECT_EQ(RegCodeText(static_cast<BYTE>(code), 0), RegCodeText(static_cast<BYTE>(code), 0x0A010203)) << code;
    }
}

struct EventCase {
    int event;
    int id;
    bool always;
    const char* text;
};

const EventCase kEventCases[] = {
    {0, 129, false, "Channel hop"},
    {1, 130, false, "Scan: timer expired"},
    {2, 131, false, "Scan: RSSI threshold>, channel %d, rssi %d dBm"},
    {3, 132, false, "Scan: RSSI threshold<, channel %d, rssi %d dBm"},
    {4, 133, false, "Scan: New cell configuration received"},
    {5, 134, false, "Scan: BLER threshold exceeded, channel %d, rssi %d dBm"},
    {6, 135, false, "Scan: Channel sync lost, channel %d, rssi %d dBm"},
    {7, 136, false, "Scan: Reverse link quality (no-busy), channel %d, rssi %d dBm"},
    {8, 137, false, "Scan: Reverse link quality (max-tx), channel %d, rssi %d dBm"},
    {9, 138, false, "Scan: Unexpected color code, channel %d, rssi %d dBm"},
    {10, 139, false, "Scan: Registration failure, channel %d, rssi %d dBm"},
    {11, 148, false, "Scanning for service..."},
    {12, 140, false, "Low-power sleep"},
    {13, 141, false, "Wakeup"},
    {14, 142, false, "Scan: Invalid SPNI, channel %d, rssi %d dBm, %s"},
    {15, 143, true, "Scan: Channel lock %d"},
    {16, 144, false, "Scan: initiated, channel %d, rssi %d dBm"},
    {128, 145, false, "Reacquired same cell, channel %d, rssi %d dBm%0.0s, Cell %d"},
    {129, 146, true, "Cell transfer, new channel %d, rssi %d dBm%0.0s, Cell %d"},
    {130, 147, true, "Network transfer, new channel %d, rssi %d dBm, %s, Cell %d"},
};

TEST(StatusTexts, RadioEvents) {
    for (const EventCase& c : kEventCases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(RadioEventText(static_cast<BYTE>(c.event)), c.id);
        EXPECT_EQ(RadioEventAlwaysLogged(static_cast<BYTE>(c.event)), c.always);
        ASSERT_NE(FindRadioEvent(static_cast<BYTE>(c.event)), nullptr);
        EXPECT_STREQ(StatusText(c.id), c.text);
    }
}

TEST(StatusTexts, EventsOutsideTheTable) {
    for (int event = 0; event < 256; ++event) {
        bool listed = event <= 16 || (event >= 128 && event <= 130);
        if (listed) continue;
        SCOPED_TRACE(event);
        EXPECT_EQ(FindRadioEvent(static_cast<BYTE>(event)), nullptr);
        EXPECT_FALSE(RadioEventAlwaysLogged(static_cast<BYTE>(event)));
        // 17 is never described; 255 ends the table and is described like any unknown code.
        EXPECT_EQ(RadioEventText(static_cast<BYTE>(event)), event == 17 ? 0 : kTextUnknownRadioEvent);
    }
    EXPECT_STREQ(StatusText(kTextUnknownRadioEvent), "Scan: event (%d), channel %d, rssi %d dBm");
}

TEST(StatusTexts, TableEndsWithCode255) {
    int rows = 0;
    while (kRadioEvents[rows].event != 255) ++rows;
    EXPECT_EQ(rows, 20);
    EXPECT_EQ(StatusText(999), nullptr);
}

}  // namespace
