// The header of the status protocol, its number encodings, and the echo datagrams.
#include <gtest/gtest.h>

#include "echo_datagram.h"
#include "link_harness.h"
#include "status_catalogue.h"
#include "status_protocol.h"

namespace modemsim::test {
namespace {

TEST(ModemsimStatusProtocol, HeaderParsing) {
    const struct {
        const char* bytes;
        std::optional<StatusDatagram> parsed;
    } kCases[] = {
        {"", std::nullopt},
        {"00 01 00", std::nullopt},
        {"00 01 00 00", StatusDatagram{0, 1, 0, ""}},
        {"02 02 00 01 01", StatusDatagram{2, 2, 0, "\x01"}},
        {"02 44 00 02 01", StatusDatagram{2, 0x44, 0, "\x01"}},              // cut to the bytes present
        {"02 44 00 01 01 02 03", StatusDatagram{2, 0x44, 0, "\x01"}},        // bytes after the length ignored
        {"01 A0 83 00", StatusDatagram{1, 0xA0, 0x83, ""}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(parseStatusDatagram(bytesFromHex(c.bytes)), c.parsed);
    }
}

TEST(ModemsimStatusProtocol, HeaderEncoding) {
    EXPECT_EQ(hex(encodeStatusDatagram({5, 40, 0, std::string("\x1c\x00", 2)})), "05 28 00 02 1C 00");
    EXPECT_EQ(hex(encodeStatusDatagram({3, 0x44, 0x82, ""})), "03 44 82 00");
    const std::string longPayload(300, 'x');
    const std::string encoded = encodeStatusDatagram({1, 0, 0, longPayload});
    EXPECT_EQ(encoded.size(), 4u + 255u);
    EXPECT_EQ(static_cast<uint8_t>(encoded[3]), 255);
}

TEST(ModemsimStatusProtocol, LittleEndianFieldsAndNeis) {
    std::string out;
    putU16(out, 0x1234);
    putU32(out, 0xA1B2C3D4u);
    EXPECT_EQ(hex(out), "34 12 D4 C3 B2 A1");
    EXPECT_EQ(getU16(out, 0), 0x1234);
    EXPECT_EQ(getU32(out, 2), 0xA1B2C3D4u);
    EXPECT_EQ(getU32(out, 3), 0u);  // not wholly present
    EXPECT_EQ(getU8(out, 6), 0);

    const NeiAddress nei{10, 1, 2, 3};
    EXPECT_EQ(neiNumber(nei), 0x0A010203u);
    std::string wire;
    putU32(wire, neiNumber(nei));
    EXPECT_EQ(hex(wire), "03 02 01 0A");  // reverse dotted order on the wire
    EXPECT_EQ(neiFromNumber(0xE0FFFFFEu), (NeiAddress{224, 255, 255, 254}));
}

TEST(ModemsimStatusProtocol, MessageNamesAndNumbers) {
    const struct {
        const char* text;
        std::optional<uint8_t> id;
    } kCases[] = {
        {"MOB_EID", 1},       {"mob_card_state", 160}, {"64", 64}, {"0x40", 64}, {"0XA0", 160}, {"255", 255},
        {"256", std::nullopt}, {"-1", std::nullopt},   {"0x", std::nullopt}, {"MOB_NOTHING", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(messageByName(c.text), c.id);
    }
    EXPECT_EQ(messageName(kMobSnState), "MOB_SN_STATE");
    EXPECT_FALSE(messageName(3).has_value());
}

TEST(ModemsimStatusProtocol, EidAndSideConversions) {
    EXPECT_EQ(hex(eidBytes("0080C7A50001817")), "01 00 A5 C7 80 00");
    EXPECT_EQ(hex(eidBytes("0102030405")), "00 05 04 03 02 01");  // short: zeros
    EXPECT_EQ(hex(eidBytes("zz80c7a50001")), "01 00 A5 C7 80 00");  // not hex: 0
    const int kSideOfRegister[] = {2, 3, 0, 1};  // A Preferred, B Preferred, A Only, B Only
    for (int reg = 1; reg <= 4; ++reg) {
        EXPECT_EQ(sideByteFromRegister(reg), kSideOfRegister[reg - 1]);
        EXPECT_EQ(registerFromSideByte(kSideOfRegister[reg - 1]), reg);
    }
}

TEST(ModemsimEchoDatagram, Decoding) {
    const struct {
        const char* bytes;
        std::optional<EchoDatagram> echo;
    } kCases[] = {
        {"5A 56 45 51 08 08 08 08 00 07 00 01 40 00 00 02 61 62",
         EchoDatagram{false, 0x08080808, 7, 1, 64, "ab"}},
        {"5A 56 45 52 0A 01 02 03 12 34 56 78 3A 00 00 00", EchoDatagram{true, 0x0A010203, 0x1234, 0x5678, 58, ""}},
        {"5A 56 45 51 08 08 08 08 00 07 00 01 40 00 00 02 61 62 63", EchoDatagram{false, 0x08080808, 7, 1, 64, "ab"}},
        {"5A 56 45 51 08 08 08 08 00 07 00 01 40 00 00 03 61 62", std::nullopt},  // data cut short
        {"5A 56 45 51 08 08 08 08 00 07 00 01 40 00 00", std::nullopt},           // header cut short
        {"5A 56 45 58 08 08 08 08 00 07 00 01 40 00 00 00", std::nullopt},        // not ZVEQ or ZVER
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(decodeEchoDatagram(bytesFromHex(c.bytes)), c.echo);
    }
}

TEST(ModemsimEchoDatagram, ReplyCarriesTheRequestBack) {
    const EchoDatagram request{false, 0xC0000201, 0xBEEF, 9, 0, std::string("\x00\x01\xff", 3)};
    const std::string reply = encodeEchoDatagram(echoReplyFor(request, 58));
    EXPECT_EQ(hex(reply), "5A 56 45 52 C0 00 02 01 BE EF 00 09 3A 00 00 03 00 01 FF");
    EXPECT_EQ(decodeEchoDatagram(reply), (EchoDatagram{true, 0xC0000201, 0xBEEF, 9, 58, request.data}));
    EXPECT_TRUE(looksLikeEcho("ZVEQ"));
    EXPECT_FALSE(looksLikeEcho(bytesFromHex("00 01 00 00")));
}

}  // namespace
}  // namespace modemsim::test
