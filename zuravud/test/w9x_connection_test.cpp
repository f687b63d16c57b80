// Windows 9x dial-up connections: the registry values of each kind, the address records byte by
// byte, and the DNS address in the "IP" record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "temp_root.h"
#include "test_access.h"
#include "w9x_address_records.h"
#include "zuravud/address_record.h"
#include "zuravud/w9xmdm.h"
#include "zuravud_test_util.h"

using namespace zvtest;

namespace {

const std::string kRemote = "RemoteAccess";
const std::string kAddresses = "RemoteAccess\\Addresses";
const std::string kProfile = "RemoteAccess\\Profile\\ZededarCDPD";

const std::vector<uint8_t> kIpScript = bytes({0x1c, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
const std::vector<uint8_t> kIpPpp = bytes({0x1c, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
const std::vector<uint8_t> kTerminalScript =
    bytes({0x2c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0xb8, 0x0b, 0x00,
           0x00, 0xb8, 0x0b, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x3f, 0x01,
           0x00, 0x00, 0xbd, 0x00, 0x00, 0x00, 0xc0, 0x02, 0x00, 0x00, 0x27, 0x02, 0x00, 0x00});
std::vector<uint8_t> terminalPpp() {
    std::vector<uint8_t> t(44, 0);
    t[8] = 7;
    return t;
}

class W9xConnection : public ::testing::Test {
protected:
    zv::testing::TempRoot root{zv::OsFlavour::Win98};
    std::unique_ptr<w9xmdm> w9x = std::make_unique<w9xmdm>();
};

struct Kind {
    const char* what;
    std::function<bool(w9xmdm&, const char*, bool)> create;
    zuravud::AddressRecordKind record;
    const char* script;  // nullptr: PPP
    const char* device;
    uint32_t speed;
};

const std::vector<Kind>& kinds() {
    using K = zuravud::AddressRecordKind;
    static const std::vector<Kind> table = {
        {"KT40", [](w9xmdm& w, const char* n, bool) { return w.w9xCreateZededarCDPD_KT40(n); }, K::Kt40Script,
         "Zivezir.scp", "Zaverav KT40 CDPD", 19200},
        {"KT40 PPP", [](w9xmdm& w, const char* n, bool l) { return w.w9xCreatePPPZededarCDPD_KT40(n, l); },
         K::Kt40Ppp, nullptr, "Zaverav KT40 CDPD", 19200},
        {"KT50", [](w9xmdm& w, const char* n, bool) { return w.w9xCreateZededarCDPD_KT50(n); }, K::Kt50Script,
         "Zivezir.scp", "Zaverav KT50 CDPD", 19200},
        {"KT50 PPP", [](w9xmdm& w, const char* n, bool l) { return w.w9xCreatePPPZededarCDPD_KT50(n, l); },
         K::Kt50Ppp, nullptr, "Zaverav KT50 CDPD", 19200},
        {"RV60", [](w9xmdm& w, const char* n, bool) { return w.w9xCreateZededarCDPD_RV60(n); }, K::Rv60Script,
         "Vurudad.scp", "Zaverav RV60 CDPD", 19200},
        {"RV60 PPP", [](w9xmdm& w, const char* n, bool l) { return w.w9xCreatePPPZededarCDPD_RV60(n, l); },
         K::Rv60Ppp, nullptr, "Zaverav RV60 CDPD", 19200},
        {"RV7x", [](w9xmdm& w, const char* n, bool) { return w.w9xCreateZededarCDPD_RV7x(n); }, K::Rv70Script,
         "Zivezir.scp", "Zaverav RV7X CDPD", 19200},
        {"RV7x PPP", [](w9xmdm& w, const char* n, bool l) { return w.w9xCreatePPPZededarCDPD_RV7x(n, l); },
         K::Rv70Ppp, nullptr, "Zaverav RV7X CDPD", 19200},
        {"RV80", [](w9xmdm& w, const char* n, bool) { return w.w9xCreateZededarCDPD_RV80(n); }, K::Rv80Script,
         "Zivezir.scp", "Zaverav RV80 CDPD", 19200},
        {"RV80 PPP", [](w9xmdm& w, const char* n, bool l) { return w.w9xCreatePPPZededarCDPD_RV80(n, l); },
         K::Rv80Ppp, nullptr, "Zaverav RV80 CDPD", 19200},
        {"Rovederir", [](w9xmdm& w, const char* n, bool) { return w.w9xCreateRovederirCDPD(n); }, K::Rovederir,
         "Zivezir.scp", "Zaverav Rovederir CDPD", 57600},
    };
    return table;
}

TEST_F(W9xConnection, EachKindWritesItsRecords) {
    for (const auto& kind : kinds()) {
        SCOPED_TRACE(kind.what);
        zv::testing::TempRoot fresh(zv::OsFlavour::Win95);
        auto worker = std::make_unique<w9xmdm>();
        ASSERT_TRUE(kind.create(*worker, "ZededarCDPD", false));
        EXPECT_EQ(valueNames(HKEY_CURRENT_USER, kRemote),
                  (std::vector<std::string>{"Default", "EnableRedial", "RedialTry", "RedialWait", "EnableImplicit",
                                            "wizard"}));
        EXPECT_EQ(readString(HKEY_CURRENT_USER, kRemote, "Default"), "ZededarCDPD");
        EXPECT_EQ(readBinary(HKEY_CURRENT_USER, kRemote, "EnableRedial"), bytes({0, 0, 0, 0}));
        EXPECT_EQ(readBinary(HKEY_CURRENT_USER, kRemote, "RedialTry"), bytes({1, 0, 0, 0}));
        EXPECT_EQ(readBinary(HKEY_CURRENT_USER, kRemote, "RedialWait"), bytes({0, 0, 0, 0}));
        EXPECT_EQ(readBinary(HKEY_CURRENT_USER, kRemote, "EnableImplicit"), bytes({1, 0, 0, 0}));
        EXPECT_EQ(readBinary(HKEY_CURRENT_USER, kRemote, "wizard"), bytes({0x80, 0, 0, 0}));

        const auto& carried = zuravud::addressRecord(kind.record);
        auto stored = readBinary(HKEY_CURRENT_USER, kAddresses, "ZededarCDPD");
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, std::vector<uint8_t>(carried.begin(), carried.end())) << "written unchanged";

        // What the dial-up service reads out of it.
        zuravud::DecodedAddressRecord decoded;
        ASSERT_TRUE(zuravud::decodeAddressRecord(stored->data(), stored->size(), decoded));
        EXPECT_EQ(decoded.deviceName, kind.device);
        EXPECT_EQ(decoded.deviceType, "modem");
        EXPECT_EQ(decoded.framing, kind.script ? 2u : 1u);
        EXPECT_EQ(decoded.dialScript, kind.script != nullptr);
        EXPECT_EQ(decoded.speed, kind.speed);
        EXPECT_EQ(decoded.frameSize, 1006u);
        EXPECT_FALSE(decoded.networkLogon);

        if (kind.script) {
            EXPECT_EQ(valueNames(HKEY_CURRENT_USER, kProfile),
                      (std::vector<std::string>{"PPPScript", "IP", "Terminal", "Mode"}));
            EXPECT_EQ(readString(HKEY_CURRENT_USER, kProfile, "PPPScript"),
                      std::string("C:\\Program Files\\Accessories\\") + kind.script);
            EXPECT_EQ(readBinary(HKEY_CURRENT_USER, kProfile, "IP"), kIpScript);
            EXPECT_EQ(readBinary(HKEY_CURRENT_USER, kProfile, "Terminal"), kTerminalScript);
        } else {
            EXPECT_EQ(valueNames(HKEY_CURRENT_USER, kProfile), (std::vector<std::string>{"IP", "Terminal", "Mode"}));
            EXPECT_EQ(readBinary(HKEY_CURRENT_USER, kProfile, "IP"), kIpPpp);
            EXPECT_EQ(readBinary(HKEY_CURRENT_USER, kProfile, "Terminal"), terminalPpp());
        }
        EXPECT_EQ(readBinary(HKEY_CURRENT_USER, kProfile, "Mode"), bytes({0, 0, 0, 0}));
    }
}

TEST_F(W9xConnection, ScrambledRecordBytes) {
    // The stored bytes are the plain ones XOR (i + 1) * 29: spot checks written out by hand.
    const auto& r = zuravud::addressRecord(zuravud::AddressRecordKind::Kt50Ppp);
    EXPECT_EQ(r[0], 0x3c ^ 0x1d);  // size 316 = 0x013c
    EXPECT_EQ(r[1], 0x01 ^ 0x3a);
    EXPECT_EQ(r[16], 0x01 ^ 0xed);  // framing 1 (PPP); key (17 * 29) & 0xff
    EXPECT_EQ(r[43], 0xfd);         // "no network logon"
    EXPECT_EQ(r[44], 'm' ^ 0x19);   // device type "modem"; key (45 * 29) & 0xff
    EXPECT_EQ(r[61], 'Z' ^ 0x06);   // device name; key (62 * 29) & 0xff
    const auto& s = zuravud::addressRecord(zuravud::AddressRecordKind::Kt50Script);
    EXPECT_EQ(s[16], 0x02 ^ 0xed);
    for (int i = 0; i < 316; ++i) {
        if (i != 16 && i != 41) {
            EXPECT_EQ(r[i], s[i]) << "PPP and script records of one model differ only there";
        }
    }
}

TEST_F(W9xConnection, LogonSetsByte43OfThisConnectionOnly) {
    ASSERT_TRUE(w9x->w9xCreatePPPZededarCDPD_RV80("ZededarCDPD", true));
    auto stored = readBinary(HKEY_CURRENT_USER, kAddresses, "ZededarCDPD");
    const auto& carried = zuravud::addressRecord(zuravud::AddressRecordKind::Rv80Ppp);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 316u);
    for (size_t i = 0; i < 316; ++i) {
        if (i == 43) {
            EXPECT_EQ((*stored)[i], 0xfc);
        } else {
            EXPECT_EQ((*stored)[i], carried[i]) << i;
        }
    }
    zuravud::DecodedAddressRecord decoded;
    ASSERT_TRUE(zuravud::decodeAddressRecord(stored->data(), stored->size(), decoded));
    EXPECT_TRUE(decoded.networkLogon);
    // The library's own record is unchanged: the next connection without logon has 0xFD.
    EXPECT_EQ(carried[43], 0xfd);
    ASSERT_TRUE(w9x->w9xCreatePPPZededarCDPD_RV80("ZededarCDPD", false));
    EXPECT_EQ((*readBinary(HKEY_CURRENT_USER, kAddresses, "ZededarCDPD"))[43], 0xfd);
}

TEST_F(W9xConnection, PppAfterScriptDeletesTheScriptAndResetsTheAddress) {
    ASSERT_TRUE(w9x->w9xCreateZededarCDPD_KT50("ZededarCDPD"));
    char address[] = "10.0.0.1";
    ASSERT_TRUE(w9x->w9xSetDns(kProfile.c_str(), "IP", address));
    ASSERT_TRUE(w9x->w9xCreatePPPZededarCDPD_KT50("ZededarCDPD", false));
    EXPECT_FALSE(readString(HKEY_CURRENT_USER, kProfile, "PPPScript"));
    EXPECT_EQ(readBinary(HKEY_CURRENT_USER, kProfile, "IP"), kIpPpp);
}

TEST_F(W9xConnection, SpanishSystemsKeepTheScriptsInArchivosDePrograma) {
    setLanguage(0x0c0a);  // Spanish, modern sort: primary language 10
    w9xmdmTestAccess access(*w9x);
    char path[512];
    access.findScriptPath(path);
    EXPECT_STREQ(path, "C:\\Archivos de programa\\Accesorios\\");
    ASSERT_TRUE(w9x->w9xCreateZededarCDPD_RV60("ZededarCDPD"));
    EXPECT_EQ(readString(HKEY_CURRENT_USER, kProfile, "PPPScript"), "C:\\Archivos de programa\\Accesorios\\Vurudad.scp");
    setLanguage(0x0407);
    access.findScriptPath(path);
    EXPECT_STREQ(path, "C:\\Program Files\\Accessories\\");
}

TEST_F(W9xConnection, DnsBytes12To15) {
    ASSERT_TRUE(w9x->w9xCreateZededarCDPD_KT40("ZededarCDPD"));
    struct Row {
        const char* text;
        std::vector<uint8_t> bytes12to15;
        const char* readBack;
    };
    const Row rows[] = {
        {"10.0.0.1", bytes({0x01, 0x00, 0x00, 0x0a}), "10.0.0.1"},
        {"192.168.7.254", bytes({0xfe, 0x07, 0xa8, 0xc0}), "192.168.7.254"},
        {"1.2", bytes({0xfe, 0x07, 0x02, 0x01}), "1.2.7.254"},          // missing numbers keep their bytes
        {"", bytes({0xfe, 0x07, 0x02, 0x01}), "1.2.7.254"},             // an empty text changes nothing
        {"300.2.3.4.5", bytes({0x04, 0x03, 0x02, 0x2c}), "44.2.3.4"},   // low eight bits; four numbers
        {"9..8\n7.6", bytes({0x06, 0x07, 0x08, 0x09}), "9.8.7.6"},      // runs of separators count as one
    };
    for (const auto& row : rows) {
        char text[32];
        std::strcpy(text, row.text);
        ASSERT_TRUE(w9x->w9xSetDns(kProfile.c_str(), "IP", text)) << row.text;
        auto ip = readBinary(HKEY_CURRENT_USER, kProfile, "IP");
        ASSERT_TRUE(ip);
        ASSERT_EQ(ip->size(), 28u);
        EXPECT_EQ(std::vector<uint8_t>(ip->begin() + 12, ip->begin() + 16), row.bytes12to15) << row.text;
        EXPECT_EQ(std::vector<uint8_t>(ip->begin(), ip->begin() + 12),
                  std::vector<uint8_t>(kIpScript.begin(), kIpScript.begin() + 12));
        char out[20] = "";
        ASSERT_TRUE(w9x->w9xGetDns(kProfile.c_str(), "IP", out));
        EXPECT_STREQ(out, row.readBack);
    }
}

TEST_F(W9xConnection, DnsFailures) {
    char out[20] = "unchanged";
    char text[] = "1.2.3.4";
    EXPECT_FALSE(w9x->w9xGetDns(kProfile.c_str(), "IP", out)) << "no key";
    createKey(HKEY_CURRENT_USER, kProfile);
    EXPECT_FALSE(w9x->w9xGetDns(kProfile.c_str(), "IP", out)) << "no values";
    writeBinary(HKEY_CURRENT_USER, kProfile, "Other", bytes({1, 2, 3}));
    EXPECT_FALSE(w9x->w9xGetDns(kProfile.c_str(), "IP", out)) << "no IP value";
    writeBinary(HKEY_CURRENT_USER, kProfile, "IP", bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_FALSE(w9x->w9xGetDns(kProfile.c_str(), "IP", out)) << "shorter than 16 bytes";
    EXPECT_FALSE(w9x->w9xSetDns(kProfile.c_str(), "IP", text));
    EXPECT_STREQ(out, "unchanged");
    writeBinary(HKEY_CURRENT_USER, kProfile, "IP", bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_TRUE(w9x->w9xGetDns(kProfile.c_str(), "IP", out));
    EXPECT_STREQ(out, "16.15.14.13");
}

}  // namespace
