// Windows NT 4: the phonebook entry text, appending and replacing it, the backup, the DNS address,
// and the installed-modem look-up.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "expected_profiles.h"
#include "temp_root.h"
#include "test_access.h"
#include "zuravud/wntmdm.h"
#include "zuravud_test_util.h"

using namespace zvtest;

namespace {

const std::string kRas = "C:\\WINNT\\system32\\Ras\\";
const std::string kPbk = kRas + "RasPhone.pbk";
const std::string kScript = kRas + "Zivezir.scp";

// The entry text, line by line as the phonebook format has it.
std::string entryText(const std::string& name, const std::string& device, const std::string& port,
                      const std::string& dns, const std::string& script, int speed) {
    bool s = !script.empty();
    std::string t = "[" + name + "]\n";
    t += "Description=\nAutoLogon=0\nDialParamsUID=11550739\nUsePwForNetwork=0\n";
    t += s ? "BaseProtocol=2\n" : "BaseProtocol=1\n";
    t += "Authentication=-1\nExcludedProtocols=0\nLcpExtensions=1\nDataEncryption=0\nSwCompression=1\n"
         "UseCountryAndAreaCodes=0\nAreaCode=\nCountryID=1\nCountryCode=1\nSkipNwcWarning=0\n"
         "SkipDownLevelDialog=0\nDialMode=1\nDialPercent=90\nDialSeconds=120\nHangUpPercent=50\n"
         "HangUpSeconds=120\nIdleDisconnectSeconds=0\nSecureLocalFiles=0\nCustomDialDll=\nCustomDialFunc=\n";
    t += s ? "AuthRestrictions=2\n" : "AuthRestrictions=0\n";
    t += "IpPrioritizeRemote=1\n";
    t += s ? "IpHeaderCompression=0\n" : "IpHeaderCompression=1\n";
    t += "IpAddress=0.0.0.0\nIpDnsAddress=" + dns + "\n";
    t += "IpDns2Address=0.0.0.0\nIpWinsAddress=0.0.0.0\nIpWins2Address=0.0.0.0\nIpAssign=1\nIpNameAssign=1\n"
         "IpFrameSize=1006\n\nMEDIA=serial\n";
    t += "Port=" + port + "\nOtherPortOk=1\nDevice=" + device + "\nConnectBPS=" + std::to_string(speed) + "\n";
    t += "\nDEVICE=modem\nPhoneNumber=\nPromoteAlternates=1\nHwFlowControl=1\nProtocol=0\nCompression=0\n"
         "Speaker=0\n\n";
    if (s) t += "DEVICE=switch\nType=" + script + "\n\n";
    return t;
}

class WntPhonebook : public ::testing::Test {
protected:
    zv::testing::TempRoot root{zv::OsFlavour::Nt4};
    std::unique_ptr<wntmdm> wnt = std::make_unique<wntmdm>();
    wntmdmTestAccess access{*wnt};
    bool fix(const char* port, const char* dns, const char* script, const char* name = "ZededarCDPD") {
        return wnt->wntFixConnection(kPbk.c_str(), name, "Zaverav KT50 NT", port, dns, script, 19200);
    }
};

TEST_F(WntPhonebook, Paths) {
    char out[256];
    wnt->wntPhbkPath(out, sizeof out);
    EXPECT_EQ(std::string(out), kPbk);
    wnt->wntCDPDScriptPath(out, sizeof out);
    EXPECT_EQ(std::string(out), kScript);
    wnt->wntVurUDADScriptPath(out, sizeof out);
    EXPECT_EQ(std::string(out), kRas + "Vurudad.scp");
    // "C:\WINNT\system32" is 17 characters; 18 bytes are kept for the rest.
    std::strcpy(out, "x");
    wnt->wntPhbkPath(out, 35);
    EXPECT_EQ(std::string(out), kPbk);
    wnt->wntPhbkPath(out, 34);
    EXPECT_STREQ(out, "");
    wnt->wntCDPDScriptPath(out, 34);
    EXPECT_STREQ(out, "");
}

TEST_F(WntPhonebook, MissingPhonebookIsCreatedWithTheEntry) {
    ASSERT_TRUE(fix("COM2", "10.1.1.1", kScript.c_str()));
    EXPECT_EQ(readWindowsFile(kPbk), "\n\n" + entryText("ZededarCDPD", "Zaverav KT50 NT", "COM2", "10.1.1.1",
                                                         kScript, 19200));
}

TEST_F(WntPhonebook, EntryIsAppendedAfterTwoLineFeeds) {
    const std::string old = "[Office]\r\nPort=COM3\r\nIpDnsAddress=1.1.1.1\r\n";
    writeWindowsFile(kPbk, old);
    ASSERT_TRUE(fix(nullptr, nullptr, nullptr));
    EXPECT_EQ(readWindowsFile(kPbk),
              old + "\n\n" + entryText("ZededarCDPD", "Zaverav KT50 NT", "COM1", "0.0.0.0", "", 19200));
    EXPECT_FALSE(windowsFileExists(kRas + "Rasphone.bak")) << "appending keeps no backup";
}

TEST_F(WntPhonebook, EntryInTheMiddleIsReplacedAndTheOldFileKept) {
    const std::string before = "; phonebook\n[Office]\nPort=COM3\n\n";
    const std::string after = "[Home]\nPort=COM4\nIpDnsAddress=9.9.9.9\n";
    const std::string old = before + "[ZededarCDPD]\nIpDnsAddress=10.1.2.3\nPort=COM2\nDevice=Old\n\n" + after;
    writeWindowsFile(kPbk, old);
    ASSERT_TRUE(fix(nullptr, nullptr, kScript.c_str()));
    EXPECT_EQ(readWindowsFile(kPbk),
              before + entryText("ZededarCDPD", "Zaverav KT50 NT", "COM2", "10.1.2.3", kScript, 19200) + after);
    EXPECT_EQ(readWindowsFile(kRas + "Rasphone.bak"), old);
    EXPECT_FALSE(windowsFileExists(kPbk + ".nrv"));
}

TEST_F(WntPhonebook, GivenPortAndAddressWinOverTheOldEntrys) {
    writeWindowsFile(kPbk, "[ZededarCDPD]\nIpDnsAddress=10.1.2.3\nPort=COM2\n");
    ASSERT_TRUE(fix("COM5", "172.16.0.9", nullptr));
    EXPECT_EQ(readWindowsFile(kPbk), entryText("ZededarCDPD", "Zaverav KT50 NT", "COM5", "172.16.0.9", "", 19200));
    ASSERT_TRUE(fix("", "", nullptr));
    EXPECT_EQ(readWindowsFile(kPbk), entryText("ZededarCDPD", "Zaverav KT50 NT", "", "0.0.0.0", "", 19200))
        << "an empty port is written as given; an empty address stores 0.0.0.0";
}

TEST_F(WntPhonebook, HeaderInOtherLetterCaseIsReplaced) {
    writeWindowsFile(kPbk, "[zededarcdpd]\r\nipdnsaddress=10.0.0.7\r\nport=com3\r\n");
    ASSERT_TRUE(fix(nullptr, nullptr, kScript.c_str()));
    EXPECT_EQ(readWindowsFile(kPbk), entryText("ZededarCDPD", "Zaverav KT50 NT", "com3", "10.0.0.7", kScript, 19200));
}

TEST_F(WntPhonebook, OnlyTheFirstOfDuplicatesIsReplaced) {
    const std::string second = "[ZededarCDPD]\nIpDnsAddress=2.2.2.2\n";
    writeWindowsFile(kPbk, "[ZededarCDPD]\nIpDnsAddress=1.1.1.1\n\n" + second);
    access.scan(kPbk.c_str(), "ZededarCDPD");
    EXPECT_EQ(access.entryCount(), 2);
    EXPECT_STREQ(access.dns(), "1.1.1.1");
    ASSERT_TRUE(fix(nullptr, nullptr, nullptr));
    EXPECT_EQ(readWindowsFile(kPbk), entryText("ZededarCDPD", "Zaverav KT50 NT", "COM1", "1.1.1.1", "", 19200) + second);
}

TEST_F(WntPhonebook, TwoDigitPortIsCarriedWhole) {
    writeWindowsFile(kPbk, "[ZededarCDPD]\nPort=COM12\n");
    ASSERT_TRUE(fix(nullptr, nullptr, nullptr));
    EXPECT_EQ(readWindowsFile(kPbk), entryText("ZededarCDPD", "Zaverav KT50 NT", "COM12", "0.0.0.0", "", 19200));
}

TEST_F(WntPhonebook, ScanCountsLinesAndFindsTheEntry) {
    writeWindowsFile(kPbk,
                     "[A]\n"                          // 1
                     "x\n"                            // 2: short lines are only counted
                     "[ZededarCDPD] old\n"            // 3: not a header (does not end with "]")
                     "[ZEDEDARCDPD]\n"                // 4
                     "IPDNSADDRESS=10.20.30.40 and more text\n"
                     "Port=Other\n"                   // not "Port=COM"
                     "port=COM7\n"                    // 7
                     "\n"
                     "[B]\n"                          // 9
                     "IpDnsAddress=5.5.5.5\n"
                     "Port=COM9\n");
    access.scan(kPbk.c_str(), "ZededarCDPD");
    EXPECT_EQ(access.entryCount(), 1);
    EXPECT_EQ(access.firstLine(), 4);
    EXPECT_EQ(access.endLine(), 9);
    EXPECT_STREQ(access.dns(), "10.20.30.40 and mor");  // 19 characters
    EXPECT_STREQ(access.port(), "COM7");
    access.scan(kPbk.c_str(), "B");
    EXPECT_EQ(access.firstLine(), 9);
    EXPECT_EQ(access.endLine(), 12) << "an entry open at the end ends one past the last line";
    access.scan(kPbk.c_str(), "Missing");
    EXPECT_EQ(access.entryCount(), 0);
    EXPECT_STREQ(access.dns(), "");
    access.scan((kRas + "none.pbk").c_str(), "B");
    EXPECT_EQ(access.entryCount(), 0);
}

TEST_F(WntPhonebook, LongLinesAreCopiedInPieces) {
    std::string longLine(2500, 'q');
    const std::string old = "[A]\n" + longLine + "\n[ZededarCDPD]\nPort=COM3\n[Z]\n" + longLine + "\n";
    writeWindowsFile(kPbk, old);
    ASSERT_TRUE(fix(nullptr, nullptr, nullptr));
    EXPECT_EQ(readWindowsFile(kPbk), "[A]\n" + longLine + "\n" +
                                         entryText("ZededarCDPD", "Zaverav KT50 NT", "COM3", "0.0.0.0", "", 19200) +
                                         "[Z]\n" + longLine + "\n");
}

TEST_F(WntPhonebook, NewPhonebookThatCannotBeCreatedLeavesTheOldOne) {
    const std::string old = "[ZededarCDPD]\nPort=COM3\n";
    writeWindowsFile(kPbk, old);
    std::filesystem::create_directory(hostPath(kPbk + ".nrv"));
    EXPECT_FALSE(fix(nullptr, nullptr, nullptr));
    EXPECT_EQ(readWindowsFile(kPbk), old);
}

TEST_F(WntPhonebook, OldPhonebookThatCannotBeMovedAsideStays) {
    const std::string old = "[ZededarCDPD]\nPort=COM3\n";
    writeWindowsFile(kPbk, old);
    std::filesystem::create_directories(hostPath(kRas + "Rasphone.bak") / "busy");
    EXPECT_TRUE(fix(nullptr, "1.2.3.4", nullptr)) << "the result does not say";
    EXPECT_EQ(readWindowsFile(kPbk), old);
    EXPECT_EQ(readWindowsFile(kPbk + ".nrv"), entryText("ZededarCDPD", "Zaverav KT50 NT", "COM3", "1.2.3.4", "", 19200));
    EXPECT_EQ(access.updatePbkFile(), -1);
}

TEST_F(WntPhonebook, LineBreaksInTextsCannotAddLines) {
    ASSERT_TRUE(fix("COM1\n[Injected]", "1.2.3.4\nIpAddress=6.6.6.6", nullptr));
    std::string text = readWindowsFile(kPbk);
    EXPECT_EQ(text.find("[Injected]"), std::string::npos);
    EXPECT_EQ(text.find("6.6.6.6"), std::string::npos);
    EXPECT_NE(text.find("\nIpDnsAddress=1.2.3.4\n"), std::string::npos);
}

TEST_F(WntPhonebook, GetDnsReadsTheEntrysAddress) {
    char out[20] = "caller's";
    EXPECT_TRUE(wnt->wntGetDNS("ZededarCDPD", out, 16));
    EXPECT_STREQ(out, "caller's") << "no phonebook";
    writeWindowsFile(kPbk, "[ZededarCDPD]\nPort=COM3\n");
    EXPECT_TRUE(wnt->wntGetDNS("ZededarCDPD", out, 16));
    EXPECT_STREQ(out, "caller's") << "no IpDnsAddress line";
    writeWindowsFile(kPbk, "[ZededarCDPD]\nIpDnsAddress=123.123.123.123\n");
    EXPECT_TRUE(wnt->wntGetDNS("ZededarCDPD", out, 4));
    EXPECT_STREQ(out, "123.123.123.123") << "the length does not shorten it";
}

// ---- Installed modems ------------------------------------------------------------------------

const std::string kClass = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";

void addNtModem(const std::string& subKey, const std::string& instance, const std::string& mfg,
                const std::string& desc, const std::string& driverNumber, const std::string& driverDesc,
                const std::string& attachedTo) {
    std::string inst = "SYSTEM\\CurrentControlSet\\Enum\\Root\\" + subKey + "\\" + instance;
    writeString(HKEY_LOCAL_MACHINE, inst, "Mfg", mfg);
    writeString(HKEY_LOCAL_MACHINE, inst, "DeviceDesc", desc);
    writeString(HKEY_LOCAL_MACHINE, inst, "Driver", "{4D36E96D-E325-11CE-BFC1-08002BE10318}\\" + driverNumber);
    writeString(HKEY_LOCAL_MACHINE, kClass + "\\" + driverNumber, "DriverDesc", driverDesc);
    if (!attachedTo.empty()) writeString(HKEY_LOCAL_MACHINE, kClass + "\\" + driverNumber, "AttachedTo", attachedTo);
}

TEST_F(WntPhonebook, ModemLookupTable) {
    struct Row {
        const char* what;
        const char* mfg;
        const char* desc;
        const char* driverDesc;
        const char* attachedTo;
        const char* port;
        bool found;
    };
    const Row rows[] = {
        {"on the port", "Zaverav", "Zaverav KT50 NT", "Zaverav KT50 NT", "COM1", "COM1", true},
        {"other case", "ZAVERAV", "zaverav kt50 nt", "ZAVERAV KT50 NT", "com1", "COM1", true},
        {"longer names", "Zaverav Inc.", "Zaverav KT50 NT #2", "Zaverav KT50 NT #2", "COM1", "COM1", true},
        {"other port", "Zaverav", "Zaverav KT50 NT", "Zaverav KT50 NT", "COM2", "COM1", false},
        {"two-digit port", "Zaverav", "Zaverav KT50 NT", "Zaverav KT50 NT", "COM12", "COM1", false},
        {"other maker", "Other", "Zaverav KT50 NT", "Zaverav KT50 NT", "COM1", "COM1", false},
        {"other model", "Zaverav", "Zaverav KT40 NT", "Zaverav KT40 NT", "COM1", "COM1", false},
        {"driver of another model", "Zaverav", "Zaverav KT50 NT", "Zaverav KT40 NT", "COM1", "COM1", false},
        {"no port", "Zaverav", "Zaverav KT50 NT", "Zaverav KT50 NT", "", "COM1", false},
    };
    for (const auto& row : rows) {
        zv::testing::TempRoot fresh(zv::OsFlavour::Nt4);
        addNtModem("KTNT", "0000", row.mfg, row.desc, "0000", row.driverDesc, row.attachedTo);
        auto before = readTree(HKEY_LOCAL_MACHINE, "SYSTEM");
        wntmdm worker;
        EXPECT_EQ(worker.wntModemOnComPort("KTNT", "Zaverav KT50 NT", "Zaverav", row.port), row.found) << row.what;
        auto after = readTree(HKEY_LOCAL_MACHINE, "SYSTEM");
        EXPECT_EQ(before.size(), after.size()) << row.what << ": nothing changes";
    }
}

TEST_F(WntPhonebook, ModemLookupSkipsBrokenInstances) {
    writeString(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Enum\\Root\\KTNT\\0000", "Mfg", "Zaverav");
    addNtModem("KTNT", "0001", "Zaverav", "Zaverav KT50 NT", "0005", "Zaverav KT50 NT", "COM1");
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, (kClass + "\\0005").c_str()), ERROR_SUCCESS);
    addNtModem("KTNT", "LongerThanNine", "Zaverav", "Zaverav KT50 NT", "0006", "Zaverav KT50 NT", "COM1");
    EXPECT_FALSE(wnt->wntModemOnComPort("KTNT", "Zaverav KT50 NT", "Zaverav", "COM1"));
    addNtModem("KTNT", "0002", "Zaverav", "Zaverav KT50 NT", "0007", "Zaverav KT50 NT", "COM1");
    EXPECT_TRUE(wnt->wntModemOnComPort("KTNT", "Zaverav KT50 NT", "Zaverav", "COM1"));
    EXPECT_FALSE(wnt->wntModemOnComPort("RVNT", "Zaverav KT50 NT", "Zaverav", "COM1"));
}

TEST_F(WntPhonebook, RovederirLookup) {
    addNtModem("UNIMODEMA1CD8FFB", "0000", "Zaverav", "Zaverav Rovederir", "0000", "Zaverav Rovederir", "COM3");
    EXPECT_TRUE(wnt->wntRovederirOnComPort("COM3"));
    EXPECT_FALSE(wnt->wntRovederirOnComPort("COM1"));
}

}  // namespace
