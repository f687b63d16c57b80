// Content parsing of the circuit-switched replies: ESN, NAM, RSSI, and phone normalisation.
#include <gtest/gtest.h>

#include "modemlink/reply_parsers.h"

namespace {

struct EsnCase {
    const char* reply;
    bool skipEcho;
    const char* esn;
};

TEST(EsnReply, FirstNonEmptyLineWithTheEchoSkippedOutsideTheWizard) {
    static const EsnCase cases[] = {
        {"\r\n8212345A\r\n\r\nOK\r\n", true, "8212345A"},
        {"\r\n8212345A\r\n\r\nOK\r\n", false, "8212345A"},
        {"AT+WVESN\r\r\n8212345A\r\n\r\nOK\r\n", true, "8212345A"},
        {"at+wvesn\r\r\n8212345A\r\n\r\nOK\r\n", true, "8212345A"},
        // The wizard has switched echo off and takes the first line as it is.
        {"AT+WVESN\r\r\n8212345A\r\n\r\nOK\r\n", false, "AT+WVESN"},
        {"\r\nESN: 0x8212345A (130 01193050)\r\n\r\nOK\r\n", true, "ESN: 0x8212345A (130 01193050)"},
        {"\r\nOK\r\n", true, "OK"},
        {"AT+WVESN\r\r\nOK\r\n", true, "OK"},
        {"AT+WVESN\r\n", true, ""},
        {"", true, ""},
    };
    for (const EsnCase& c : cases) EXPECT_EQ(parseEsnReply(c.reply, c.skipEcho), c.esn) << c.reply;
}

struct NamCase {
    const char* reply;
    std::optional<std::string> phone;
    std::optional<int> systemId;
    std::optional<int> side;
};

TEST(NamReply, PhoneSystemIdSideFromTheFirst30CharactersAfterTheEcho) {
    static const NamCase cases[] = {
        {"\r\n5551234567,12345,2\r\n\r\nOK\r\n", "5551234567", 12345, 2},
        {"5551234567,12345,2\r\nOK\r\n", "5551234567", 12345, 2},
        // Echo on: the echoed command is skipped.
        {"AT+WPNAM?\r\r\n5551234567,123,3\r\n\r\nOK\r\n", "5551234567", 123, 3},
        {"at+wpnam?\r\n5551234567,123,3\r\nOK\r\n", "5551234567", 123, 3},
        {"\r\n555-123-4567,0,4\r\n\r\nOK\r\n", "555-123-4567", 0, 4},
        // Only the first 30 characters are read: the side falls off the end.
        {"\r\n5551234567890123456,1234567,2\r\nOK\r\n", "5551234567890123456", 1234567, std::nullopt},
        // The phone token is copied with at most 20 characters.
        {"\r\n1234567890123456789012345\r\n", "12345678901234567890", std::nullopt, std::nullopt},
        // A reply without fields reads the final result as the phone.
        {"\r\nOK\r\n", "OK", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"\r\n5551234567,abc,-1\r\n", "5551234567", 0, -1},
    };
    for (const NamCase& c : cases) {
        NamReply r = parseNamReply(c.reply);
        EXPECT_EQ(r.phone, c.phone) << c.reply;
        EXPECT_EQ(r.systemId, c.systemId) << c.reply;
        EXPECT_EQ(r.side, c.side) << c.reply;
    }
}

TEST(NamTextReply, ThreeTextsOfAtMost20Characters) {
    NamTextReply r = parseNamTextReply("AT+WPNAM?\r\r\n5551234567,12345,2\r\n\r\nOK\r\n");
    EXPECT_EQ(r.phone, "5551234567");
    EXPECT_EQ(r.systemId, "12345");
    EXPECT_EQ(r.side, "2");
    NamTextReply shortReply = parseNamTextReply("\r\n5551234567\r\n");
    EXPECT_EQ(shortReply.phone, "5551234567");
    EXPECT_FALSE(shortReply.systemId);
    EXPECT_FALSE(shortReply.side);
}

struct RssiCase {
    const char* reply;
    std::optional<int> signal, state, service, channel;
};

TEST(RssiReply, FourNumbersInOrderWithTheEchoSkipped) {
    static const RssiCase cases[] = {
        {"\r\n-85,3,1,333\r\n\r\nOK\r\n", -85, 3, 1, 333},
        {"AT+WPRSSI\r\r\n-85,3,1,333\r\n\r\nOK\r\n", -85, 3, 1, 333},
        {"\r\n-113,0,0,0\r\n\r\nOK\r\n", -113, 0, 0, 0},
        {"\r\n-70,3,1\r\n", -70, 3, 1, std::nullopt},
        // The final result is a token like any other: read as a number it gives 0.
        {"\r\n-70,3,1\r\n\r\nOK\r\n", -70, 3, 1, 0},
        {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        // Past 30 characters nothing is read.
        {"AT+WPRSSI\r\r\n" "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n" "-85,3,1,333\r\n", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const RssiCase& c : cases) {
        RssiReply r = parseRssiReply(c.reply);
        EXPECT_EQ(r.signal, c.signal) << c.reply;
        EXPECT_EQ(r.state, c.state) << c.reply;
        EXPECT_EQ(r.service, c.service) << c.reply;
        EXPECT_EQ(r.channel, c.channel) << c.reply;
    }
}

struct PhoneCase {
    const char* phone;
    const char* normalised;
};

TEST(PhoneNormalisation, FirstThreePiecesJoined) {
    static const PhoneCase cases[] = {
        {"555-123-4567", "5551234567"},
        {"555 123 4567", "5551234567"},
        {"5551234567", "5551234567"},
        {"555--123  4567", "5551234567"},
        {"-555-123-4567-", "5551234567"},
        {"555\n123\n4567", "5551234567"},
        {"1-555-123-4567", "1555123"},   // pieces after the third are dropped
        {"", ""},
        {"- -", "- -"},                   // no pieces: left unchanged
        // Long pieces are kept whole: no digit of the number is lost.
        {"123456789012-34", "12345678901234"},
    };
    for (const PhoneCase& c : cases) EXPECT_EQ(normalisePhoneNumber(c.phone), c.normalised) << c.phone;
}

}  // namespace
