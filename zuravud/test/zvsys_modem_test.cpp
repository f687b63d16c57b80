// The system's modem installer (`zvsys modem add`) and the library's look-ups on NT 4 and
// Windows 2000: a modem added for each model is found on its port, and not on another.
#include <gtest/gtest.h>

#include <memory>

#include "process_runner.h"
#include "temp_root.h"
#include "zuravud/zuravud.h"
#include "zuravud_test_util.h"

using namespace zvtest;

namespace {

const std::string kClass = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";

zv::testing::RunResult zvsys(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {(zv::testing::binDir() / "zvsys").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return zv::testing::run(argv);
}

std::string inf(const char* name) { return (dataDir() / name).string(); }

struct Model {
    MODEM_TYPE type;
    const char* inf;
    const char* nt4Name;
    const char* w2kName;  // the 2000 name installed (the second of two, where there are two)
};
const Model kModels[] = {
    {MODEM_ZC40, "zerivireva.inf", "Zaverav Rovederir", "Zaverav Rovederir CDPD"},
    {MODEM_ZC50, "zerivireva.inf", "Zaverav Rovederir", "Zaverav Rovederir CDPD"},
    {MODEM_KT40, "zaduru.inf", "Zaverav KT40 NT", "Zaverav KT40 Cellular"},
    {MODEM_KT45, "zaduru.inf", "Zaverav KT45 NT", "Zaverav KT45 Cellular"},
    {MODEM_KT50, "zaduru.inf", "Zaverav KT50 NT", "Zaverav KT50 Cellular"},
    {MODEM_RV60, "zaduru.inf", "Zaverav RV60 NT", "Zaverav RV60 Cellular"},
    {MODEM_RV70, "zerivireva.inf", "Zaverav RV7X NT", "Zaverav RV7X Cellular"},
    {MODEM_RV80, "zerivireva.inf", "Zaverav RV80 NT", "Zaverav RV80 Cellular"},
};

ERRORCODES install(dialup& d, const char* port, MODEM_TYPE type) {
    char command[64] = "zurazed";
    return d.InstallModem(port, type, false, command, 19200, "restart");
}

TEST(ZvsysModem, Nt4FindsEveryModelOnItsPort) {
    for (const auto& m : kModels) {
        SCOPED_TRACE(m.nt4Name);
        zv::testing::TempRoot root(zv::OsFlavour::Nt4);
        auto d = std::make_unique<dialup>();
        EXPECT_EQ(install(*d, "COM2", m.type), ERR_NO_MODEM_PROFILE);
        auto result = zvsys({"modem", "add", "--inf", inf(m.inf), "--model", m.nt4Name, "--port", "COM2"});
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(install(*d, "COM2", m.type), ERR_SUCCESS);
        EXPECT_EQ(install(*d, "COM1", m.type), ERR_NO_MODEM_PROFILE);
        auto listed = zvsys({"modem", "list"});
        EXPECT_NE(listed.output.find(std::string("desc=\"") + m.nt4Name + "\" mfg=\"Zaverav\" port=COM2"),
                  std::string::npos)
            << listed.output;
    }
}

TEST(ZvsysModem, Nt4GenericModemIsFoundToo) {
    zv::testing::TempRoot root(zv::OsFlavour::Nt4);
    auto result = zvsys({"modem", "add", "--inf", inf("zaduru.inf"), "--model", "Zaverav RV60 NT", "--port", "COM3",
                         "--generic"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.output.find("Enum\\Root\\MDMGEN\\0000"), std::string::npos) << result.output;
    dialup d;
    EXPECT_EQ(install(d, "COM3", MODEM_RV60), ERR_SUCCESS);
}

TEST(ZvsysModem, W2kFindsEveryModelAndCorrectsItsPort) {
    for (const auto& m : kModels) {
        SCOPED_TRACE(m.w2kName);
        zv::testing::TempRoot root(zv::OsFlavour::Win2k);
        auto d = std::make_unique<dialup>();
        EXPECT_EQ(install(*d, "COM1", m.type), ERR_NO_MODEM_PROFILE);
        auto result = zvsys({"modem", "add", "--inf", inf(m.inf), "--model", m.w2kName, "--port", "COM2"});
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kClass + "\\0000", "MaximumPortSpeed"), 115200u);
        bool card = m.type == MODEM_ZC40 || m.type == MODEM_ZC50;
        if (card) {
            EXPECT_NE(result.output.find("Enum\\PCMCIA\\Zaverav-Rovederir_Modem-6857\\1"), std::string::npos);
            // The card's port is the system's: found where it is, not moved.
            EXPECT_EQ(install(*d, "COM2", m.type), ERR_SUCCESS);
            EXPECT_EQ(install(*d, "COM1", m.type), ERR_NO_MODEM_PROFILE);
            EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "AttachedTo"), "COM2");
        } else {
            EXPECT_NE(result.output.find("Enum\\Root\\MODEM\\0000"), std::string::npos);
            EXPECT_EQ(install(*d, "COM1", m.type), ERR_SUCCESS);
            EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "AttachedTo"), "COM1");
            EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kClass + "\\0000", "MaximumPortSpeed"), 19200u);
        }
    }
}

TEST(ZvsysModem, AddWritesTheInstalledModemKeys) {
    zv::testing::TempRoot root(zv::OsFlavour::Win2k);
    auto result = zvsys({"modem", "add", "--inf", inf("zaduru.inf"), "--model", "Zaverav KT50 CDPD", "--port", "com4"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::string instance = "SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM\\0000";
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instance, "Mfg"), "Zaverav");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instance, "DeviceDesc"), "Zaverav KT50 CDPD");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instance, "Driver"), "{4D36E96D-E325-11CE-BFC1-08002BE10318}\\0000");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instance, "HardwareID"), "ZAVERAV_KT50_CDPD");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "DriverDesc"), "Zaverav KT50 CDPD");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "AttachedTo"), "COM4");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "InfPath"), "zaduru.inf");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000\\Settings", "DialSuffix"), ";");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000\\Settings", "Compression_Off"), "%C0");
    EXPECT_EQ(readBinary(HKEY_LOCAL_MACHINE, kClass + "\\0000", "DeviceType"), bytes({0x01}));
    // A second modem gets the next numbers.
    result = zvsys({"modem", "add", "--inf", inf("zaduru.inf"), "--model", "Zaverav KT50 Cellular", "--port", "COM5"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instance.substr(0, instance.size() - 4) + "0001", "Driver"),
              "{4D36E96D-E325-11CE-BFC1-08002BE10318}\\0001");
}

TEST(ZvsysModem, AddRefusals) {
    zv::testing::TempRoot root(zv::OsFlavour::Win2k, false);
    struct Row {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const Row rows[] = {
        {{"modem", "add", "--inf", inf("zaduru.inf"), "--model", "Zaverav KT50 CDPD"}, 2, "needs --inf"},
        {{"modem", "add", "--inf", inf("zaduru.inf"), "--model", "Zaverav KT50 CDPD", "--port", "LPT1"}, 2,
         "no port name"},
        {{"modem", "add", "--inf", inf("zaduru.inf"), "--model", "Zaverav KT99", "--port", "COM1"}, 1,
         "Zaverav KT50 CDPD"},
        {{"modem", "add", "--inf", "/no/such.inf", "--model", "x", "--port", "COM1"}, 1, "cannot read"},
        {{"modem", "add", "--inf", inf("zaduru.inf"), "--model", "Zaverav KT50 CDPD", "--port", "COM1"}, 1,
         "administrator"},
        {{"modem", "frobnicate"}, 2, "unknown modem command"},
    };
    for (const auto& row : rows) {
        auto result = zvsys(row.args);
        EXPECT_EQ(result.exitCode, row.exitCode) << row.message;
        EXPECT_NE(result.errors.find(row.message), std::string::npos) << result.errors;
    }
    zv::testing::TempRoot nine(zv::OsFlavour::Win98);
    auto result = zvsys({"modem", "add", "--inf", inf("zaduru.inf"), "--model", "Zaverav KT50 CDPD", "--port", "COM1"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("Windows 9x"), std::string::npos);
}

}  // namespace

namespace {

// What a person sees of the 9x DNS address: the connection's "IP" record in the exported registry.
TEST(ZvsysModem, RegistryExportShowsThe9xDnsAddress) {
    zv::testing::TempRoot root(zv::OsFlavour::Win98);
    dialup d;
    char dns[20] = "";
    EXPECT_FALSE(d.GetDnsIpAddr(dns, MODEM_RV80, false, false)) << "creates the connection";
    ASSERT_TRUE(d.SetDnsIpAddr("10.20.30.40", MODEM_RV80, false));
    ASSERT_TRUE(d.GetDnsIpAddr(dns, MODEM_RV80, false, false));
    EXPECT_STREQ(dns, "10.20.30.40");
    auto result = zvsys({"reg", "export", "HKEY_CURRENT_USER\\RemoteAccess\\Profile\\ZededarCDPD"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_NE(result.output.find("\"IP\"=hex:1c,00,00,00,07,00,00,00,00,00,00,00,28,1e,14,0a,00,00"), std::string::npos)
        << result.output;
}

}  // namespace
