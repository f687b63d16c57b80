#include "expected_profiles.h"

#include <algorithm>
#include <stdexcept>

#include "zuravud_test_util.h"

namespace zvtest {

RegEntry sz(const std::string& subKey, const std::string& name, const std::string& text) {
    std::vector<uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return RegEntry{subKey, name, REG_SZ, data};
}

RegEntry bin(const std::string& subKey, const std::string& name, std::vector<uint8_t> data) {
    return RegEntry{subKey, name, REG_BINARY, std::move(data)};
}

const std::vector<uint8_t> kDefault1 = bytes({0x3c, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xd3, 0x01, 0, 0});
const std::vector<uint8_t> kDcb1 = bytes({0x1c, 0x00, 0x00, 0x00, 0x00, 0x4b, 0x00, 0x00, 0x15, 0x20, 0x00, 0x00, 0x00,
                                          0x00, 0x0a, 0x00, 0x0a, 0x00, 0x08, 0x00, 0x00, 0x11, 0x13, 0x00, 0x00, 0x00,
                                          0x50, 0xe7});
const std::vector<uint8_t> kDcb2 = [] {
    auto d = kDcb1;
    d[26] = 0x50;
    d[27] = 0x7e;
    return d;
}();
const std::vector<uint8_t> kDcb3 = [] {
    auto d = kDcb1;
    d[26] = 0xd4;
    d[27] = 0x80;
    return d;
}();

namespace {

using Entries = std::vector<RegEntry>;

Entries join(std::initializer_list<Entries> parts) {
    Entries out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<uint8_t> response(int kind, std::vector<uint8_t> speed) {
    std::vector<uint8_t> out = {static_cast<uint8_t>(kind), 0x00};
    out.insert(out.end(), speed.begin(), speed.end());
    out.insert(out.end(), {0, 0, 0, 0});
    return out;
}

const Entries kAllZaduru = {
    sz("", "FriendlyDriver", "Unimodem.vxd"), sz("", "DevLoader", "*VCOMM"), bin("", "PortSubClass", {0x02}),
    sz("", "ConfigDialog", "modemui.dll"), sz("", "EnumPropPages", "modemui.dll,EnumPropPages"),
};
const Entries kAllZerivireva = {
    sz("", "FriendlyDriver", "Unimodem.vxd"), sz("", "DevLoader", "*VCOMM"),
    sz("", "ConfigDialog", "modemui.dll"), sz("", "EnumPropPages", "modemui.dll,EnumPropPages"),
};
const Entries kExternalZaduru = {bin("", "DeviceType", {0x01})};
const Entries kExternalZerivireva = {bin("", "DeviceType", {0x01}), bin("", "PortSubClass", {0x02})};
const Entries kPcCard = {bin("", "DeviceType", {0x03}), sz("Settings", "PowerSave", "AT+CPWR=1<cr>")};

const Entries kMfgCommon = {
    sz("Init", "1", "AT<cr>"),
    sz("Init", "2", "ATE0V1&C1&D2<cr>"),
    sz("Monitor", "1", "ATS0=0<cr>"),
    sz("Monitor", "2", "None"),
    sz("Hangup", "1", "ATH<cr>"),
    sz("Answer", "1", "ATA<cr>"),
    sz("", "Reset", "ATZ<cr>"),
    sz("Settings", "Prefix", "AT"),
    sz("Settings", "Terminator", "<cr>"),
    sz("Settings", "DialPrefix", "D"),
    sz("Settings", "DialSuffix", ";"),
    sz("Settings", "FlowControl_Off", "&K0"),
    sz("Settings", "FlowControl_Hard", "&K3"),
    sz("Settings", "Compression_Off", "%C0"),
    sz("Settings", "Compression_On", "%C1"),
    bin("Responses", "0<cr>", response(0, {0, 0, 0, 0})),
    bin("Responses", "OK<cr><lf>", response(0, {0, 0, 0, 0})),
    bin("Responses", "NO CARRIER<cr><lf>", response(4, {0, 0, 0, 0})),
    bin("Responses", "ERROR<cr><lf>", response(3, {0, 0, 0, 0})),
    bin("Responses", "BUSY<cr><lf>", response(6, {0, 0, 0, 0})),
    bin("Responses", "CONNECT<cr><lf>", response(2, {0, 0, 0, 0})),
    bin("Responses", "CONNECT 19200<cr><lf>", response(2, {0x00, 0x4b, 0, 0})),
};
const Entries kMfgZaduru = join({kMfgCommon,
                                 {
                                     sz("Settings", "SpeakerVolume_Low", "L1"),
                                     sz("Settings", "SpeakerVolume_Med", "L2"),
                                     sz("Settings", "SpeakerVolume_High", "L3"),
                                     sz("Settings", "SpeakerMode_Off", "M0"),
                                     sz("Settings", "SpeakerMode_Dial", "M1"),
                                     sz("Settings", "InactivityTimeout", "S30=<#>"),
                                     bin("Responses", "RING<cr><lf>", response(8, {0, 0, 0, 0})),
                                     bin("Responses", "NO DIALTONE<cr><lf>", response(5, {0, 0, 0, 0})),
                                     bin("Responses", "NO ANSWER<cr><lf>", response(7, {0, 0, 0, 0})),
                                     bin("Responses", "CONNECT 9600<cr><lf>", response(2, {0x80, 0x25, 0, 0})),
                                     bin("Responses", "CONNECT 38400<cr><lf>", response(2, {0x00, 0x96, 0, 0})),
                                 }});
const Entries kMfgZerivireva =
    join({kMfgCommon, {bin("Responses", "CONNECT 57600<cr><lf>", response(2, {0x00, 0xe1, 0, 0}))}});

const std::vector<uint8_t> kCellularProperties =
    bytes({0x80, 0x01, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0x07, 0, 0, 0, 0x0f, 0, 0, 0, 0xf7, 0x03, 0, 0, 0x00,
           0x4b, 0, 0, 0x80, 0x25, 0, 0});
const Entries kCdpdZaduru = {
    bin("", "Properties",
        bytes({0x80, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0, 0, 0, 0x00, 0x4b, 0, 0,
               0x00, 0x4b, 0, 0})),
    sz("Settings", "Mode", "CDPD"),
    sz("Init", "3", "AT$CDPD=1<cr>"),
};
const Entries kCdpdZerivireva = {
    bin("", "Properties",
        bytes({0x80, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0, 0, 0, 0x00, 0xe1, 0, 0,
               0x00, 0x4b, 0, 0})),
    sz("Settings", "Mode", "CDPD"),
    sz("Init", "3", "AT$CDPD=1<cr>"),
};
const Entries kCellularZaduru = {
    bin("", "Properties", kCellularProperties),
    sz("Settings", "Mode", "Cellular"),
    sz("Settings", "Comment", "Circuit-switched \"Cellular\" calls"),
    sz("Init", "3", "AT$CDPD=0<cr>"),
};
const Entries kCellularZerivireva = {
    bin("", "Properties", kCellularProperties),
    sz("Settings", "Mode", "Cellular"),
    sz("Init", "3", "AT$CDPD=0<cr>"),
};
const Entries kWireline = {
    bin("", "Properties",
        bytes({0x80, 0x01, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0x07, 0, 0, 0, 0x0f, 0, 0, 0, 0xf7, 0x03, 0, 0, 0x00,
               0xe1, 0, 0, 0x80, 0x70, 0, 0})),
    sz("Settings", "Mode", "Wireline"),
    sz("Init", "3", "AT$WIRE=1<cr>"),
};
const std::vector<uint8_t> kKt50CellDefault = bytes({0x3c, 0, 0, 0, 0x5a, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xd3, 0x01, 0, 0});
const Entries kRv60 = {sz("Init", "4", "AT&S1<cr>"), sz("Settings", "Blind_On", "X3")};

std::vector<ExpectedProfile> makeProfiles() {
    const std::vector<uint8_t> zeros(20, 0);
    return {
        {"Zaverav KT40 CDPD", "zaduru.inf", "KT40CDPD", "ZAVERAV_KT40_CDPD", "ZAVERAV_KT40",
         join({kAllZaduru, kMfgZaduru, kCdpdZaduru, kExternalZaduru}), zeros, kDcb1},
        {"Zaverav KT45 Cellular", "zaduru.inf", "KT45Cell", "ZAVERAV_KT45_CELL", "",
         join({kAllZaduru, kMfgZaduru, kCellularZaduru, kExternalZaduru}), kDefault1, kDcb3},
        {"Zaverav KT50 Cellular", "zaduru.inf", "KT50Cell", "ZAVERAV_KT50_CELL", "ZAVERAV_KT50,SERENUM\\ZAV0050",
         join({kAllZaduru, kMfgZaduru, kCellularZaduru, kExternalZaduru}), kKt50CellDefault, kDcb1},
        {"Zaverav KT50 CDPD", "zaduru.inf", "KT50CDPD", "ZAVERAV_KT50_CDPD", "ZAVERAV_KT50",
         join({kAllZaduru, kMfgZaduru, kCdpdZaduru, kExternalZaduru}), kDefault1, kDcb1},
        {"Zaverav RV60 Cellular", "zaduru.inf", "RV60Cell", "ZAVERAV_RV60_CELL", "ZAVERAV_RV60",
         join({kAllZaduru, kMfgZaduru, kCellularZaduru, kRv60, kExternalZaduru}), kDefault1, kDcb1},
        {"Zaverav RV60 CDPD", "zaduru.inf", "RV60CDPD", "ZAVERAV_RV60_CDPD", "ZAVERAV_RV60",
         join({kAllZaduru, kMfgZaduru, kCdpdZaduru, kRv60, kExternalZaduru}), kDefault1, kDcb1},
        {"Zaverav Rovederir CDPD", "zerivireva.inf", "Rovederir", "ZAVERAV_ROVEDERIR", "",
         join({kAllZerivireva, kMfgZerivireva, kCdpdZerivireva, kPcCard}), kDefault1, kDcb1},
        {"Zaverav RV7X CDPD", "zerivireva.inf", "RV7XCDPD", "ZAVERAV_RV7X_CDPD", "ZAVERAV_RV7X",
         join({kAllZerivireva, kMfgZerivireva, kCdpdZerivireva, kExternalZerivireva}), kDefault1, kDcb1},
        {"Zaverav RV80 Cellular", "zerivireva.inf", "RV80Cell", "ZAVERAV_RV80_CELL", "ZAVERAV_RV80",
         join({kAllZerivireva, kMfgZerivireva, kCellularZerivireva, kExternalZerivireva}), kDefault1, kDcb1},
        {"Zaverav RV80 CDPD", "zerivireva.inf", "RV80CDPD", "ZAVERAV_RV80_CDPD", "ZAVERAV_RV80",
         join({kAllZerivireva, kMfgZerivireva, kCdpdZerivireva, kExternalZerivireva}), kDefault1, kDcb1},
        {"Zaverav RV80 Wireline", "zerivireva.inf", "RV80Wire", "ZAVERAV_RV80_WIRE", "ZAVERAV_RV80",
         join({kAllZerivireva, kMfgZerivireva, kWireline, kExternalZerivireva}), kDefault1, kDcb2},
    };
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void readKey(HKEY root, const std::string& path, const std::string& sub, std::map<std::string, RegEntry>& out) {
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD nameSize = sizeof name;
        DWORD type = 0;
        std::vector<uint8_t> data(4096);
        DWORD dataSize = static_cast<DWORD>(data.size());
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data.data(), &dataSize) != ERROR_SUCCESS) break;
        data.resize(dataSize);
        out[lower(sub + "\\" + name)] = RegEntry{sub, name, type, data};
    }
    RegCloseKey(key);
    for (const auto& child : subKeyNames(root, path))
        readKey(root, path + "\\" + child, sub.empty() ? child : sub + "\\" + child, out);
}

}  // namespace

const std::vector<ExpectedProfile>& expectedProfiles() {
    static const std::vector<ExpectedProfile> profiles = makeProfiles();
    return profiles;
}

const ExpectedProfile& expectedProfile(const std::string& name) {
    for (const auto& p : expectedProfiles()) {
        if (p.name == name) return p;
    }
    throw std::runtime_error("no expected profile " + name);
}

std::map<std::string, RegEntry> readTree(HKEY root, const std::string& path) {
    std::map<std::string, RegEntry> out;
    readKey(root, path, "", out);
    return out;
}

}  // namespace zvtest
