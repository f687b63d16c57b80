// RasGetEntryPropertiesA and RasSetEntryPropertiesA over the flavour's phonebook file.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "temp_root.h"
#include "win32.h"
#include "zv/paths.h"

namespace {

using zv::testing::TempRoot;

const char* kNt4Phonebook = "C:\\WINNT\\system32\\Ras\\rasphone.pbk";
const char* kW2kPhonebook =
    "C:\\Documents and Settings\\All Users\\Application Data\\Microsoft\\Network\\Connections\\Pbk\\rasphone.pbk";

std::filesystem::path host(const std::string& windowsPath) {
    DWORD error = 0;
    return *zv::toHostPath(windowsPath, error);
}

std::string readText(const std::string& windowsPath) {
    std::ifstream in(host(windowsPath), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeText(const std::string& windowsPath, const std::string& text) {
    auto path = host(windowsPath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

RASENTRYA sampleEntry() {
    RASENTRYA e{};
    e.dwSize = sizeof e;
    e.dwfOptions = RASEO_SpecificNameServers | RASEO_RemoteDefaultGateway | RASEO_ModemLights;
    e.dwFrameSize = 1006;
    e.dwfNetProtocols = RASNP_Ip;
    e.dwFramingProtocol = RASFP_Slip;
    std::strcpy(e.szScript, "C:\\WINNT\\system32\\Ras\\Zivezir.scp");
    std::strcpy(e.szDeviceType, RASDT_Modem);
    std::strcpy(e.szDeviceName, "Zaverav KT50 CDPD");
    e.ipaddrDns = RASIPADDR{10, 1, 2, 3};
    return e;
}

DWORD getEntry(const char* name, RASENTRYA& out, const char* phonebook = nullptr) {
    out = RASENTRYA{};
    out.dwSize = sizeof out;
    DWORD size = sizeof out;
    return RasGetEntryPropertiesA(phonebook, name, &out, &size, nullptr, nullptr);
}

DWORD setEntry(const char* name, RASENTRYA entry, const char* phonebook = nullptr) {
    return RasSetEntryPropertiesA(phonebook, name, &entry, sizeof entry, nullptr, 0);
}

TEST(RasEntryStore, StructureIsTheNt4Layout) {
    EXPECT_EQ(sizeof(RASENTRYA), 1768u);
    EXPECT_EQ(offsetof(RASENTRYA, szAreaCode), 16u);
    EXPECT_EQ(offsetof(RASENTRYA, dwAlternateOffset), 156u);
    EXPECT_EQ(offsetof(RASENTRYA, ipaddrDns), 164u);
    EXPECT_EQ(offsetof(RASENTRYA, szScript), 192u);
    EXPECT_EQ(offsetof(RASENTRYA, szDeviceType), 972u);
    EXPECT_EQ(offsetof(RASENTRYA, szDeviceName), 989u);
    EXPECT_EQ(offsetof(RASENTRYA, dwChannels), 1756u);
}

TEST(RasEntryStore, EveryStoredFieldReadsBack) {
    TempRoot root(zv::OsFlavour::Win2k);
    struct Row {
        DWORD options;
        DWORD framing;
        DWORD protocols;
    };
    const Row rows[] = {
        {0x114, RASFP_Slip, RASNP_Ip},
        {0x11C, RASFP_Ppp, RASNP_Ip},
        {RASEO_UseCountryAndAreaCodes | RASEO_SpecificIpAddr | RASEO_DisableLcpExtensions | RASEO_SwCompression |
             RASEO_RequireDataEncryption | RASEO_UseLogonCredentials | RASEO_PromoteAlternates,
         RASFP_Ras, RASNP_NetBEUI | RASNP_Ipx},
        {0, RASFP_Ppp, RASNP_Ip | RASNP_Ipx | RASNP_NetBEUI},
    };
    for (const auto& row : rows) {
        RASENTRYA e = sampleEntry();
        e.dwfOptions = row.options;
        e.dwFramingProtocol = row.framing;
        e.dwfNetProtocols = row.protocols;
        e.dwCountryID = 49;
        e.dwCountryCode = 44;
        std::strcpy(e.szAreaCode, "089");
        std::strcpy(e.szLocalPhoneNumber, "*99#");
        e.ipaddr = RASIPADDR{192, 0, 2, 7};
        e.ipaddrDnsAlt = RASIPADDR{8, 8, 4, 4};
        e.ipaddrWins = RASIPADDR{1, 2, 3, 4};
        e.ipaddrWinsAlt = RASIPADDR{5, 6, 7, 8};
        e.dwFrameSize = 1500;
        std::strcpy(e.szAutodialDll, "dial.dll");
        std::strcpy(e.szAutodialFunc, "DialIt");
        ASSERT_EQ(setEntry("Entry", e), static_cast<DWORD>(ERROR_SUCCESS));
        RASENTRYA r;
        ASSERT_EQ(getEntry("Entry", r), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(std::memcmp(&r, &e, sizeof e), 0) << "options " << row.options;
    }
}

TEST(RasEntryStore, SizeQueryAndRecordChecks) {
    TempRoot root(zv::OsFlavour::Win2k);
    ASSERT_EQ(setEntry("Entry", sampleEntry()), static_cast<DWORD>(ERROR_SUCCESS));
    DWORD size = 0;
    EXPECT_EQ(RasGetEntryPropertiesA(nullptr, "Entry", nullptr, &size, nullptr, nullptr),
              static_cast<DWORD>(ERROR_BUFFER_TOO_SMALL));
    EXPECT_EQ(size, 1768u);
    RASENTRYA e{};
    e.dwSize = sizeof e;
    size = 100;
    EXPECT_EQ(RasGetEntryPropertiesA(nullptr, "Entry", &e, &size, nullptr, nullptr),
              static_cast<DWORD>(ERROR_BUFFER_TOO_SMALL));
    EXPECT_EQ(size, 1768u);
    e.dwSize = 1000;
    size = sizeof e;
    EXPECT_EQ(RasGetEntryPropertiesA(nullptr, "Entry", &e, &size, nullptr, nullptr),
              static_cast<DWORD>(ERROR_INVALID_SIZE));
    EXPECT_EQ(RasGetEntryPropertiesA(nullptr, "Entry", &e, nullptr, nullptr, nullptr),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DWORD deviceSize = 77;
    e.dwSize = sizeof e;
    EXPECT_EQ(RasGetEntryPropertiesA(nullptr, "Entry", &e, &size, nullptr, &deviceSize),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(deviceSize, 0u);
    size = 0;
    EXPECT_EQ(RasGetEntryPropertiesA(nullptr, "Missing", nullptr, &size, nullptr, nullptr),
              static_cast<DWORD>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
}

TEST(RasEntryStore, EmptyNameGivesTheDefaults) {
    TempRoot root(zv::OsFlavour::Win2k);
    RASENTRYA e;
    ASSERT_EQ(getEntry("", e), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(e.dwSize, 1768u);
    EXPECT_EQ(e.dwFramingProtocol, static_cast<DWORD>(RASFP_Ppp));
    EXPECT_STREQ(e.szDeviceType, "modem");
}

TEST(RasEntryStore, InvalidWrites) {
    TempRoot root(zv::OsFlavour::Win2k);
    RASENTRYA e = sampleEntry();
    EXPECT_EQ(RasSetEntryPropertiesA(nullptr, "Entry", nullptr, sizeof e, nullptr, 0),
              static_cast<DWORD>(ERROR_BUFFER_INVALID));
    EXPECT_EQ(RasSetEntryPropertiesA(nullptr, "Entry", &e, 100, nullptr, 0), static_cast<DWORD>(ERROR_BUFFER_INVALID));
    for (const char* name : {"", ".hidden", "a]b", "a[b", "two\nlines"})
        EXPECT_EQ(setEntry(name, e), static_cast<DWORD>(ERROR_INVALID_NAME)) << name;
    EXPECT_EQ(setEntry(std::string(257, 'n').c_str(), e), static_cast<DWORD>(ERROR_INVALID_NAME));
    RASENTRYA bad = e;
    bad.dwSize = 1000;
    EXPECT_EQ(setEntry("Entry", bad), static_cast<DWORD>(ERROR_INVALID_SIZE));
    bad = e;
    bad.szDeviceType[0] = '\0';
    EXPECT_EQ(setEntry("Entry", bad), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << "no device type";
    bad = e;
    bad.dwFramingProtocol = 9;
    EXPECT_EQ(setEntry("Entry", bad), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    bad = e;
    std::memset(bad.szDeviceName, 'x', sizeof bad.szDeviceName);
    EXPECT_EQ(setEntry("Entry", bad), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << "unterminated";
    bad = e;
    std::strcpy(bad.szLocalPhoneNumber, "1\n[Other]");
    EXPECT_EQ(setEntry("Entry", bad), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << "a line break";
    EXPECT_FALSE(std::filesystem::exists(host(kW2kPhonebook)));
}

TEST(RasEntryStore, RewriteKeepsEverythingElse) {
    TempRoot root(zv::OsFlavour::Win2k);
    const std::string before = "; user's comment\r\n[Office]\r\nPhoneNumber=555\r\n\r\n";
    const std::string after = "[Home]\nIpDnsAddress=9.9.9.9\nUnknownKey=keep\n";
    writeText(kW2kPhonebook, before +
                                 "[zededarCDPD]\nDialParamsUID=4711\nBaseProtocol=1\nCustomKey=mine\n\nMEDIA=serial\n"
                                 "Port=COM7\nDevice=Old\nConnectBPS=19200\n\nDEVICE=modem\nPhoneNumber=\n"
                                 "Speaker=1\n\n" +
                                 after);
    ASSERT_EQ(setEntry("ZededarCDPD", sampleEntry()), static_cast<DWORD>(ERROR_SUCCESS));
    std::string text = readText(kW2kPhonebook);
    EXPECT_EQ(text.substr(0, before.size()), before);
    EXPECT_EQ(text.substr(text.size() - after.size()), after);
    std::string entry = text.substr(before.size(), text.size() - before.size() - after.size());
    EXPECT_EQ(entry.rfind("[zededarCDPD]\n", 0), 0u) << "the entry keeps its name";
    for (const char* line : {"\nDialParamsUID=4711\n", "\nCustomKey=mine\n", "\nBaseProtocol=2\n",
                             "\nIpDnsAddress=10.1.2.3\n", "\nMEDIA=serial\n", "\nPort=COM7\n",
                             "\nDevice=Zaverav KT50 CDPD\n", "\nConnectBPS=19200\n", "\nDEVICE=modem\n",
                             "\nSpeaker=1\n", "\nDEVICE=switch\nType=C:\\WINNT\\system32\\Ras\\Zivezir.scp\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << " in\n" << entry;
    RASENTRYA r;
    ASSERT_EQ(getEntry("ZEDEDARCDPD", r), static_cast<DWORD>(ERROR_SUCCESS));
    RASENTRYA e = sampleEntry();
    EXPECT_EQ(std::memcmp(&r, &e, sizeof e), 0);
}

TEST(RasEntryStore, NewEntryNamesThePortOfItsModem) {
    TempRoot root(zv::OsFlavour::Win2k);
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                              "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}\\0000",
                              0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "DriverDesc", 0, REG_SZ, reinterpret_cast<const BYTE*>("Zaverav KT50 CDPD"), 18);
    RegSetValueExA(key, "AttachedTo", 0, REG_SZ, reinterpret_cast<const BYTE*>("COM4"), 5);
    RegCloseKey(key);
    ASSERT_EQ(setEntry("ZededarCDPD", sampleEntry()), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_NE(readText(kW2kPhonebook).find("\nPort=COM4\n"), std::string::npos);
}

TEST(RasEntryStore, FlavoursKeepTheirOwnPhonebook) {
    {
        TempRoot root(zv::OsFlavour::Nt4);
        ASSERT_EQ(setEntry("A", sampleEntry()), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_NE(readText(kNt4Phonebook).find("[A]\n"), std::string::npos);
        // The NT 4 phonebook is the file the library's NT 4 worker writes; any case of its name.
        writeText("C:\\WINNT\\system32\\Ras\\RasPhone.pbk",
                  "[B]\nBaseProtocol=2\nIpDnsAddress=4.3.2.1\n\nMEDIA=serial\nPort=COM1\nDevice=Zaverav KT50 NT\n"
                  "\nDEVICE=modem\nPhoneNumber=\n\nDEVICE=switch\nType=C:\\s.scp\n\n");
        RASENTRYA r;
        ASSERT_EQ(getEntry("b", r), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(r.dwFramingProtocol, static_cast<DWORD>(RASFP_Slip));
        EXPECT_EQ(std::memcmp(&r.ipaddrDns, "\x04\x03\x02\x01", 4), 0);
        EXPECT_STREQ(r.szDeviceName, "Zaverav KT50 NT");
        EXPECT_STREQ(r.szDeviceType, "modem");
        EXPECT_STREQ(r.szScript, "C:\\s.scp");
    }
    {
        TempRoot root(zv::OsFlavour::WinXp);
        ASSERT_EQ(setEntry("A", sampleEntry()), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_NE(readText(kW2kPhonebook).find("[A]\n"), std::string::npos);
    }
    {
        TempRoot root(zv::OsFlavour::Win98);
        RASENTRYA r;
        EXPECT_EQ(setEntry("A", sampleEntry()), static_cast<DWORD>(ERROR_CANNOT_OPEN_PHONEBOOK));
        EXPECT_EQ(getEntry("A", r), static_cast<DWORD>(ERROR_CANNOT_OPEN_PHONEBOOK));
    }
}

TEST(RasEntryStore, NamedPhonebook) {
    TempRoot root(zv::OsFlavour::Win2k);
    const char* own = "C:\\TEMP\\own.pbk";
    ASSERT_EQ(setEntry("A", sampleEntry(), own), static_cast<DWORD>(ERROR_SUCCESS));
    RASENTRYA r;
    EXPECT_EQ(getEntry("A", r, own), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(getEntry("A", r), static_cast<DWORD>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
    EXPECT_EQ(getEntry("A", r, "C:\\TEMP\\missing.pbk"), static_cast<DWORD>(ERROR_CANNOT_OPEN_PHONEBOOK));
    EXPECT_EQ(setEntry("A", sampleEntry(), "C:\\NoSuchDir\\x.pbk"), static_cast<DWORD>(ERROR_CANNOT_OPEN_PHONEBOOK));
}

TEST(RasEntryStore, SeveralEntriesAppendInOrder) {
    TempRoot root(zv::OsFlavour::Win2k);
    for (const char* name : {"One", "Two", "Three"}) ASSERT_EQ(setEntry(name, sampleEntry()), static_cast<DWORD>(ERROR_SUCCESS));
    std::string text = readText(kW2kPhonebook);
    size_t one = text.find("[One]"), two = text.find("[Two]"), three = text.find("[Three]");
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
    ASSERT_EQ(setEntry("Two", sampleEntry()), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(readText(kW2kPhonebook), text) << "writing the same record again changes nothing";
}

}  // namespace
