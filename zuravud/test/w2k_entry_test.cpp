// Windows 2000: the entry record given to the system, the DNS address kept across rewrites, and
// the installed-modem look-ups with their repair.
#include <gtest/gtest.h>

#include <cstring>

#include "expected_profiles.h"
#include "temp_root.h"
#include "zuravud/w2kmdm.h"
#include "zuravud_test_util.h"

using namespace zvtest;

namespace {

const std::string kPbk =
    "C:\\Documents and Settings\\All Users\\Application Data\\Microsoft\\Network\\Connections\\Pbk\\rasphone.pbk";
const std::string kScript = "C:\\WINNT\\system32\\Ras\\Zivezir.scp";

class W2kEntry : public ::testing::Test {
protected:
    zv::testing::TempRoot root{zv::OsFlavour::Win2k};
    w2kmdm w2k;
};

RASENTRYA readEntry(const char* name, DWORD* status = nullptr) {
    RASENTRYA entry{};
    entry.dwSize = sizeof entry;
    DWORD size = sizeof entry;
    DWORD result = RasGetEntryPropertiesA(nullptr, name, &entry, &size, nullptr, nullptr);
    if (status) *status = result;
    return entry;
}

// The record the library must give for an entry, field by field in the record's order.
RASENTRYA expectedEntry(bool script, const char* device, RASIPADDR dns) {
    RASENTRYA e{};
    e.dwSize = 1768;
    e.dwfOptions = script ? 0x114u : 0x11Cu;
    e.dwCountryID = 0;
    e.dwCountryCode = 0;
    e.dwAlternateOffset = 0;
    e.ipaddrDns = dns;
    e.dwFrameSize = 1006;
    e.dwfNetProtocols = 4;
    e.dwFramingProtocol = script ? 2u : 1u;
    if (script) std::strcpy(e.szScript, kScript.c_str());
    std::strcpy(e.szDeviceType, "modem");
    std::strcpy(e.szDeviceName, device);
    return e;
}

void expectSameEntry(const RASENTRYA& actual, const RASENTRYA& expected) {
    EXPECT_EQ(actual.dwSize, expected.dwSize);
    EXPECT_EQ(actual.dwfOptions, expected.dwfOptions);
    EXPECT_EQ(actual.dwCountryID, expected.dwCountryID);
    EXPECT_EQ(actual.dwCountryCode, expected.dwCountryCode);
    EXPECT_STREQ(actual.szAreaCode, expected.szAreaCode);
    EXPECT_STREQ(actual.szLocalPhoneNumber, expected.szLocalPhoneNumber);
    EXPECT_EQ(actual.dwAlternateOffset, expected.dwAlternateOffset);
    EXPECT_EQ(std::memcmp(&actual.ipaddr, &expected.ipaddr, 4), 0);
    EXPECT_EQ(std::memcmp(&actual.ipaddrDns, &expected.ipaddrDns, 4), 0)
        << int(actual.ipaddrDns.a) << "." << int(actual.ipaddrDns.b) << "." << int(actual.ipaddrDns.c) << "."
        << int(actual.ipaddrDns.d);
    EXPECT_EQ(std::memcmp(&actual.ipaddrDnsAlt, &expected.ipaddrDnsAlt, 4), 0);
    EXPECT_EQ(std::memcmp(&actual.ipaddrWins, &expected.ipaddrWins, 4), 0);
    EXPECT_EQ(std::memcmp(&actual.ipaddrWinsAlt, &expected.ipaddrWinsAlt, 4), 0);
    EXPECT_EQ(actual.dwFrameSize, expected.dwFrameSize);
    EXPECT_EQ(actual.dwfNetProtocols, expected.dwfNetProtocols);
    EXPECT_EQ(actual.dwFramingProtocol, expected.dwFramingProtocol);
    EXPECT_STREQ(actual.szScript, expected.szScript);
    EXPECT_STREQ(actual.szAutodialDll, expected.szAutodialDll);
    EXPECT_STREQ(actual.szAutodialFunc, expected.szAutodialFunc);
    EXPECT_STREQ(actual.szDeviceType, expected.szDeviceType);
    EXPECT_STREQ(actual.szDeviceName, expected.szDeviceName);
    EXPECT_STREQ(actual.szX25PadType, expected.szX25PadType);
    EXPECT_STREQ(actual.szX25Address, expected.szX25Address);
    EXPECT_STREQ(actual.szX25Facilities, expected.szX25Facilities);
    EXPECT_STREQ(actual.szX25UserData, expected.szX25UserData);
    EXPECT_EQ(actual.dwChannels, expected.dwChannels);
    EXPECT_EQ(actual.dwReserved1, expected.dwReserved1);
    EXPECT_EQ(actual.dwReserved2, expected.dwReserved2);
}

TEST_F(W2kEntry, ScriptAndPppEntryRecords) {
    ASSERT_TRUE(w2k.w2kFixConnection(nullptr, "ZededarCDPD", "Zaverav KT50 CDPD", "COM1", nullptr, kScript.c_str(),
                                     19200));
    expectSameEntry(readEntry("ZededarCDPD"), expectedEntry(true, "Zaverav KT50 CDPD", {0, 0, 0, 0}));
    ASSERT_TRUE(w2k.w2kFixConnection(nullptr, "ZededarCDPD", "Zaverav KT50 CDPD", "COM1", nullptr, nullptr, 19200));
    expectSameEntry(readEntry("ZededarCDPD"), expectedEntry(false, "Zaverav KT50 CDPD", {0, 0, 0, 0}));
    // The unused arguments change nothing.
    ASSERT_TRUE(w2k.w2kFixConnection("C:\\elsewhere.pbk", "ZededarCDPD", "Zaverav KT50 CDPD", "COM9", "9.9.9.9",
                                     "", 57600));
    expectSameEntry(readEntry("ZededarCDPD"), expectedEntry(false, "Zaverav KT50 CDPD", {0, 0, 0, 0}));
}

TEST_F(W2kEntry, RewritingKeepsTheDnsAddress) {
    ASSERT_TRUE(w2k.w2kFixConnection(nullptr, "RovederirCDPD", "Zaverav Rovederir CDPD", nullptr, nullptr,
                                     kScript.c_str(), 57600));
    ASSERT_TRUE(w2k.w2kSetDNS("RovederirCDPD", "10.1.2.3", 20));
    ASSERT_TRUE(w2k.w2kFixConnection(nullptr, "RovederirCDPD", "Zaverav Rovederir CDPD", nullptr, nullptr, nullptr,
                                     57600));
    expectSameEntry(readEntry("RovederirCDPD"), expectedEntry(false, "Zaverav Rovederir CDPD", {10, 1, 2, 3}));
    char out[20] = "";
    ASSERT_TRUE(w2k.w2kGetDNS("RovederirCDPD", out, 20));
    EXPECT_STREQ(out, "10.1.2.3");
    EXPECT_NE(readWindowsFile(kPbk).find("\nIpDnsAddress=10.1.2.3\n"), std::string::npos) << readWindowsFile(kPbk);
}

TEST_F(W2kEntry, SetDnsTexts) {
    ASSERT_TRUE(w2k.w2kFixConnection(nullptr, "ZededarCDPD", "Zaverav RV80 CDPD", nullptr, nullptr, nullptr, 19200));
    struct Row {
        const char* text;
        const char* readBack;
    };
    const Row rows[] = {
        {"192.168.1.20", "192.168.1.20"}, {"1.2.3", "1.2.3.0"},       {"", "0.0.0.0"},
        {"7.7.7.7", "7.7.7.7"},           {nullptr, "7.7.7.7"},        {"1..2\n3.4.5", "1.2.3.4"},
        {"256.257.1.1", "0.1.1.1"},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(w2k.w2kSetDNS("ZededarCDPD", row.text, 20)) << (row.text ? row.text : "(none)");
        char out[20] = "";
        ASSERT_TRUE(w2k.w2kGetDNS("ZededarCDPD", out, 20));
        EXPECT_STREQ(out, row.readBack) << (row.text ? row.text : "(none)");
    }
    expectSameEntry(readEntry("ZededarCDPD"), expectedEntry(false, "Zaverav RV80 CDPD", {0, 1, 1, 1}));
}

TEST_F(W2kEntry, MissingEntry) {
    char out[20] = "caller's";
    EXPECT_FALSE(w2k.w2kGetDNS("ZededarCDPD", out, 20));
    EXPECT_STREQ(out, "caller's");
    EXPECT_FALSE(w2k.w2kSetDNS("ZededarCDPD", "1.2.3.4", 20)) << "the system refuses the empty record";
    DWORD status = 0;
    readEntry("ZededarCDPD", &status);
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
}

TEST_F(W2kEntry, ScriptPaths) {
    char out[64];
    w2k.w2kCDPDScriptPath(out, sizeof out);
    EXPECT_EQ(std::string(out), kScript);
    w2k.w2kVurUDADScriptPath(out, sizeof out);
    EXPECT_STREQ(out, "C:\\WINNT\\system32\\Ras\\Vurudad.scp");
    w2k.w2kVurUDADScriptPath(out, 20);
    EXPECT_STREQ(out, "");
}

// ---- Installed modems ------------------------------------------------------------------------

const std::string kClass = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";
const std::string kRootModem = "SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM";
const std::string kCard = "SYSTEM\\CurrentControlSet\\Enum\\PCMCIA\\Zaverav-Rovederir_Modem-6857";

void addModem(const std::string& instanceKey, const std::string& desc, const std::string& driverNumber,
              const std::string& attachedTo) {
    writeString(HKEY_LOCAL_MACHINE, instanceKey, "Mfg", "Zaverav");
    writeString(HKEY_LOCAL_MACHINE, instanceKey, "DeviceDesc", desc);
    writeString(HKEY_LOCAL_MACHINE, instanceKey, "Driver", "{4D36E96D-E325-11CE-BFC1-08002BE10318}\\" + driverNumber);
    writeString(HKEY_LOCAL_MACHINE, kClass + "\\" + driverNumber, "DriverDesc", desc);
    writeString(HKEY_LOCAL_MACHINE, kClass + "\\" + driverNumber, "AttachedTo", attachedTo);
    writeDword(HKEY_LOCAL_MACHINE, kClass + "\\" + driverNumber, "MaximumPortSpeed", 115200);
}

TEST_F(W2kEntry, ModemOnAnotherPortIsPointedAtThePort) {
    addModem(kRootModem + "\\0000", "Zaverav KT50 CDPD", "0000", "COM2");
    EXPECT_TRUE(w2k.w2kModemOnComPort("Zaverav KT50 CDPD", "Zaverav", "COM1"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "AttachedTo"), "COM1");
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kClass + "\\0000", "MaximumPortSpeed"), 19200u);
}

TEST_F(W2kEntry, ModemOnThePortGetsOnlyTheSpeed) {
    addModem(kRootModem + "\\0000", "Zaverav KT50 CDPD", "0000", "com1");
    EXPECT_TRUE(w2k.w2kModemOnComPort("Zaverav KT50 CDPD", "Zaverav", "COM1"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "AttachedTo"), "com1");
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kClass + "\\0000", "MaximumPortSpeed"), 19200u);
}

TEST_F(W2kEntry, TwoDigitPortIsAnotherPort) {
    addModem(kRootModem + "\\0000", "Zaverav KT50 CDPD", "0000", "COM12");
    EXPECT_TRUE(w2k.w2kModemOnComPort("Zaverav KT50 CDPD", "Zaverav", "COM1"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "AttachedTo"), "COM1");
}

TEST_F(W2kEntry, OtherModelsAreLeftAlone) {
    addModem(kRootModem + "\\0000", "Zaverav RV80 CDPD", "0000", "COM2");
    EXPECT_FALSE(w2k.w2kModemOnComPort("Zaverav KT50 CDPD", "Zaverav", "COM1"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "AttachedTo"), "COM2");
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kClass + "\\0000", "MaximumPortSpeed"), 115200u);
}

TEST_F(W2kEntry, FirstModemOfTheNameIsTheOneSet) {
    addModem(kRootModem + "\\0000", "Zaverav KT50 Cellular", "0000", "COM2");
    addModem(kRootModem + "\\0001", "Zaverav KT50 CDPD", "0001", "COM3");
    addModem(kRootModem + "\\0002", "Zaverav KT50 CDPD", "0002", "COM4");
    EXPECT_TRUE(w2k.w2kModemOnComPort("Zaverav KT50 CDPD", "Zaverav", "COM1"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "AttachedTo"), "COM2");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0001", "AttachedTo"), "COM1");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0002", "AttachedTo"), "COM4");
}

TEST_F(W2kEntry, WithoutWriteAccessNothingIsFound) {
    addModem(kRootModem + "\\0000", "Zaverav KT50 CDPD", "0000", "COM2");
    setAdmin(false);
    EXPECT_FALSE(w2k.w2kModemOnComPort("Zaverav KT50 CDPD", "Zaverav", "COM1"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "AttachedTo"), "COM2");
}

TEST_F(W2kEntry, RovederirCardInstanceOne) {
    addModem(kCard + "\\1", "Zaverav Rovederir CDPD", "0003", "COM5");
    auto before = readTree(HKEY_LOCAL_MACHINE, "SYSTEM");
    EXPECT_TRUE(w2k.w2kRovederirOnComPort("COM5", 57600));
    EXPECT_FALSE(w2k.w2kRovederirOnComPort("COM1", 57600)) << "the card's port is the system's choice";
    EXPECT_EQ(readTree(HKEY_LOCAL_MACHINE, "SYSTEM").size(), before.size());
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0003", "AttachedTo"), "COM5");
}

TEST_F(W2kEntry, RovederirInAnotherCardInstanceIsNotFound) {
    addModem(kCard + "\\2", "Zaverav Rovederir CDPD", "0003", "COM5");
    EXPECT_FALSE(w2k.w2kRovederirOnComPort("COM5", 57600));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kCard + "\\1"));
}

}  // namespace
