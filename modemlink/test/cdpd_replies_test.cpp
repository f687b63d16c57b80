// Content parsing of the CDPD and Toolkit replies: registers, NEI, EID and SPNI.
#include <gtest/gtest.h>

#include <array>

#include "modemlink/reply_parsers.h"

namespace {

struct RegisterCase {
    const char* reply;
    int value;
};

TEST(RegisterReply, NumberAtTheStartOfTheReply) {
    static const RegisterCase cases[] = {
        {"\r\n2\r\n\r\nOK\r\n", 2},
        {"4\r\nOK\r\n", 4},
        {"\r\n 240\r\n\r\nOK\r\n", 240},
        {"\r\n-1\r\nOK\r\n", -1},
        {"\r\nOK\r\n", 0},
        {"AT+WS176?\r\r\n3\r\nOK\r\n", 0},   // an echo is not skipped here
        {"", 0},
        {"\r\n99999999999999\r\nOK\r\n", 2147483647},
    };
    for (const RegisterCase& c : cases) EXPECT_EQ(parseRegisterReply(c.reply), c.value) << c.reply;
}

struct NeiCase {
    const char* reply;
    std::array<BYTE, 4> before;
    bool valid;
    std::array<BYTE, 4> after;
};

TEST(NeiReply, DottedAddressReadStraightIntoTheSlot) {
    static const NeiCase cases[] = {
        {"\r\n166.129.10.20\r\n\r\nOK\r\n", {1, 2, 3, 4}, true, {166, 129, 10, 20}},
        {"\r\n10.0.0.1\r\nOK\r\n", {0, 0, 0, 0}, true, {10, 0, 0, 1}},
        // The empty reply is the empty text: 0.0.0.0.
        {"", {1, 2, 3, 4}, true, {0, 0, 0, 0}},
        // A first byte of 0 fails at once; nothing is stored.
        {"\r\n0.1.2.3\r\n\r\nOK\r\n", {9, 9, 9, 9}, false, {9, 9, 9, 9}},
        // A last byte of 255 fails on the fourth part; the first three are stored.
        {"\r\n10.1.2.255\r\n\r\nOK\r\n", {9, 9, 9, 9}, false, {10, 1, 2, 9}},
        {"\r\nERROR\r\n", {9, 9, 9, 9}, false, {9, 9, 9, 9}},
        {"\r\n10.1.2\r\n\r\nOK\r\n", {9, 9, 9, 9}, false, {10, 1, 2, 9}},
        // Only the first 30 characters count.
        {"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n166.129.10.20\r\nOK\r\n", {9, 9, 9, 9}, false, {166, 129, 10, 9}},
    };
    for (const NeiCase& c : cases) {
        std::array<BYTE, 4> slot = c.before;
        EXPECT_EQ(parseNeiReply(c.reply, slot.data()), c.valid) << c.reply;
        EXPECT_EQ(slot, c.after) << c.reply;
    }
}

struct EidCase {
    const char* reply;
    const char* eid;
};

TEST(EidReply, LastLineBeforeTheFinalResult) {
    static const EidCase cases[] = {
        // A 15-character line before CR LF CR LF "OK" CR LF comes out exactly.
        {"\r\n0123456789ABCDE\r\n\r\nOK\r\n", "0123456789ABCDE"},
        {"0123456789ABCDE\r\n\r\nOK\r\n", "0123456789ABCDE"},
        // A longer line loses its first characters.
        {"\r\n00123456789ABCDEF\r\n\r\nOK\r\n", "123456789ABCDEF"},
        // A shorter line keeps a leading LF, or CR LF.
        {"\r\n123456789ABCDE\r\n\r\nOK\r\n", "\n123456789ABCDE"},
        {"\r\n23456789ABCDE\r\n\r\nOK\r\n", "\r\n23456789ABCDE"},
        // 22 characters are too few.
        {"\r\n0123456789ABCD\r\nOK\r\n", "Invalid"},
        {"", "Invalid"},
        // The echo of the command is part of the reply like any other text.
        {"AT+WPEID\r\r\n0123456789ABCDE\r\n\r\nOK\r\n", "0123456789ABCDE"},
        // Nothing but text: no cut applies.
        {"01234567890123456789012", "01234567890123456789012"},
    };
    for (const EidCase& c : cases) EXPECT_EQ(parseEidReply(c.reply), c.eid) << c.reply;
}

struct SpniCase {
    const char* reply;
    bool present;
    std::array<std::optional<int>, 4> values;
};

TEST(SpniReply, NumbersOnlyWhenTheReplyBeginsWithADigit) {
    static const SpniCase cases[] = {
        {"1234,5678,9,10\r\n\r\nOK\r\n", true, {1234, 5678, 9, 10}},
        {"65535\r\n", true, {65535, std::nullopt, std::nullopt, std::nullopt}},
        // The final result reads as 0 where it stands among the numbers.
        {"1234,5678\r\n\r\nOK\r\n", true, {1234, 5678, 0, std::nullopt}},
        // A leading CR LF means no list, even when numbers follow.
        {"\r\n1234,5678,9,10\r\n\r\nOK\r\n", false, {}},
        {"\r\nOK\r\n", false, {}},
        {"", false, {}},
        {"AT+WPSPNI?\r\r\n1,2,3,4\r\n", false, {}},
    };
    for (const SpniCase& c : cases) {
        SpniReply r = parseSpniReply(c.reply);
        EXPECT_EQ(r.listPresent, c.present) << c.reply;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(r.values[i], c.values[static_cast<size_t>(i)]) << c.reply << " #" << i;
    }
}

}  // namespace
