// Windows 9x modem profiles written from the maker's INF files.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "expected_profiles.h"
#include "temp_root.h"
#include "test_access.h"
#include "zuravud/w9xmdm.h"
#include "zuravud_test_util.h"
#include "zv/file_streams.h"

using namespace zvtest;

namespace {

const std::string kInstances = "Enum\\Root\\Modem";
const std::string kDrivers = "System\\CurrentControlSet\\Services\\Class\\Modem";
const std::string kVcomm = "System\\CurrentControlSet\\Services\\VxD\\VCOMM";

std::string instanceKey(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return kInstances + "\\" + buf;
}
std::string driverKey(int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return kDrivers + "\\" + buf;
}

class W9xProfile : public ::testing::Test {
protected:
    zv::testing::TempRoot root{zv::OsFlavour::Win98};
    std::unique_ptr<w9xmdm> w9x = std::make_unique<w9xmdm>();
    void SetUp() override {
        installInf("zaduru.inf");
        installInf("zerivireva.inf");
    }
    // Another modem already installed: its instance and driver key.
    void installOther(int instance, int driver, const std::string& desc, const std::string& port) {
        char text[32];
        std::snprintf(text, sizeof text, "Modem\\%04d", driver);
        writeString(HKEY_LOCAL_MACHINE, instanceKey(instance), "DeviceDesc", desc);
        writeString(HKEY_LOCAL_MACHINE, instanceKey(instance), "Mfg", "Other");
        writeString(HKEY_LOCAL_MACHINE, instanceKey(instance), "HardwareID", "OTHER");
        writeString(HKEY_LOCAL_MACHINE, instanceKey(instance), "Driver", text);
        writeString(HKEY_LOCAL_MACHINE, driverKey(driver), "AttachedTo", port);
        writeString(HKEY_LOCAL_MACHINE, driverKey(driver), "DriverDesc", desc);
    }
};

// Every value of the instance key and of the driver key (with its subkeys), one by one.
void expectProfile(const ExpectedProfile& p, int instance, int driver, const std::string& port) {
    SCOPED_TRACE(p.name);
    std::string inst = instanceKey(instance);
    char driverText[32];
    std::snprintf(driverText, sizeof driverText, "Modem\\%04d", driver);
    std::vector<std::string> names = {"Class", "Driver", "Mfg", "HardWareID"};
    if (!p.compatibleIds.empty()) names.push_back("CompatibleIDs");
    names.insert(names.end(), {"DeviceDesc", "FriendlyName", "ConfigFlags"});
    EXPECT_EQ(valueNames(HKEY_LOCAL_MACHINE, inst), names);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, inst, "Class"), "Modem");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, inst, "Driver"), driverText);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, inst, "Mfg"), "Zaverav");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, inst, "HardwareID"), p.hardwareId);
    if (!p.compatibleIds.empty()) {
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, inst, "CompatibleIDs"), p.compatibleIds);
    }
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, inst, "DeviceDesc"), p.name);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, inst, "FriendlyName"), p.name);
    EXPECT_EQ(readBinary(HKEY_LOCAL_MACHINE, inst, "ConfigFlags"), bytes({0, 0, 0, 0}));

    auto tree = readTree(HKEY_LOCAL_MACHINE, driverKey(driver));
    std::vector<RegEntry> expected = p.addReg;
    for (const auto& e : std::vector<RegEntry>{
             sz("", "InfPath", p.inf), sz("", "InfSection", p.section), sz("", "DriverDesc", p.name),
             sz("", "Model", p.name), sz("", "AttachedTo", port), sz("", "Manufacturer", "Zaverav"),
             bin("", "Default", p.defaults), bin("", "DCB", p.dcb)})
        expected.push_back(e);
    for (const auto& e : expected) {
        std::string id = e.subKey + "\\" + e.name;
        std::string key;
        for (char c : id) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto it = tree.find(key);
        if (it == tree.end()) {
            ADD_FAILURE() << "missing " << id;
            continue;
        }
        EXPECT_EQ(it->second.type, e.type) << id;
        EXPECT_EQ(it->second.data, e.data) << id;
        tree.erase(it);
    }
    // The four bytes of "ID" are random; nothing else may be there.
    ASSERT_EQ(tree.count("\\id"), 1u);
    EXPECT_EQ(tree["\\id"].type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(tree["\\id"].data.size(), 4u);
    tree.erase("\\id");
    for (const auto& [id, e] : tree) ADD_FAILURE() << "unexpected value " << id;
}

TEST_F(W9xProfile, EachModelOfTheMakersInfGivesItsCompleteProfile) {
    for (const auto& p : expectedProfiles()) {
        zv::testing::TempRoot fresh(zv::OsFlavour::Win98);
        installInf(p.inf);
        auto worker = std::make_unique<w9xmdm>();
        ASSERT_TRUE(worker->w9xCreateModem(p.inf.c_str(), p.name.c_str(), "COM3", 19200));
        EXPECT_EQ(subKeyNames(HKEY_LOCAL_MACHINE, kInstances), std::vector<std::string>{"0000"}) << p.name;
        expectProfile(p, 0, 0, "COM3");
    }
}

TEST_F(W9xProfile, RovederirAlsoTurnsOffPowerManagement) {
    ASSERT_TRUE(w9x->w9xCreateModem("zerivireva.inf", "Zaverav Rovederir CDPD", "COM1", 57600));
    EXPECT_EQ(readBinary(HKEY_LOCAL_MACHINE, kVcomm, "EnablePowerManagement"), bytes({0, 0, 0, 0}));
    // The PC-card line of the same name is not installed: one instance, the root-enumerated one.
    EXPECT_EQ(subKeyNames(HKEY_LOCAL_MACHINE, kInstances).size(), 1u);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instanceKey(0), "HardwareID"), "ZAVERAV_ROVEDERIR");
}

TEST_F(W9xProfile, PowerKeyIsNotCreatedWhenTheSystemLacksIt) {
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kVcomm.c_str()), ERROR_SUCCESS);
    ASSERT_TRUE(w9x->w9xCreateModem("zerivireva.inf", "Zaverav Rovederir CDPD", "COM1", 57600));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kVcomm));
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, driverKey(0)));
}

TEST_F(W9xProfile, OtherModelsLeavePowerManagementAlone) {
    ASSERT_TRUE(w9x->w9xCreateModem("zaduru.inf", "Zaverav KT50 CDPD", "COM1", 19200));
    EXPECT_FALSE(readBinary(HKEY_LOCAL_MACHINE, kVcomm, "EnablePowerManagement"));
}

TEST_F(W9xProfile, NewInstanceTakesTheFirstFreeNumberAndDriverTheFirstFreeKey) {
    installOther(0, 0, "Other Modem A", "COM4");
    installOther(2, 2, "Other Modem B", "COM5");
    createKey(HKEY_LOCAL_MACHINE, driverKey(1));  // a driver key that no instance names
    ASSERT_TRUE(w9x->w9xCreateModem("zaduru.inf", "Zaverav KT40 CDPD", "COM1", 19200));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instanceKey(1), "DeviceDesc"), "Zaverav KT40 CDPD");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instanceKey(1), "Driver"), "Modem\\0003");
    expectProfile(expectedProfile("Zaverav KT40 CDPD"), 1, 3, "COM1");
    // The other modems are untouched.
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, driverKey(2), "AttachedTo"), "COM5");
}

TEST_F(W9xProfile, MoreThanAHundredInstalledModemsOverwriteNone) {
    for (int n = 0; n < 101; ++n) installOther(n, n, "Other Modem " + std::to_string(n), "COM9");
    ASSERT_TRUE(w9x->w9xCreateModem("zaduru.inf", "Zaverav KT40 CDPD", "COM1", 19200));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instanceKey(100), "DeviceDesc"), "Other Modem 100");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instanceKey(101), "DeviceDesc"), "Zaverav KT40 CDPD");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instanceKey(101), "Driver"), "Modem\\0101");
}

TEST_F(W9xProfile, BothNamesOfAModelGetTheirOwnNumbers) {
    ASSERT_TRUE(w9x->w9xCreateModem("zaduru.inf", "Zaverav KT50 Cellular", "COM2", 19200));
    ASSERT_TRUE(w9x->w9xCreateModem("zaduru.inf", "Zaverav KT50 CDPD", "COM2", 19200));
    expectProfile(expectedProfile("Zaverav KT50 Cellular"), 0, 0, "COM2");
    expectProfile(expectedProfile("Zaverav KT50 CDPD"), 1, 1, "COM2");
}

TEST_F(W9xProfile, ReinstallingReusesTheInstanceAndDriverAndRewritesTheDriverKey) {
    ASSERT_TRUE(w9x->w9xCreateModem("zaduru.inf", "Zaverav RV60 CDPD", "COM1", 19200));
    writeString(HKEY_LOCAL_MACHINE, driverKey(0) + "\\Stale", "Left", "over");
    ASSERT_TRUE(w9x->w9xCreateModem("zaduru.inf", "Zaverav RV60 CDPD", "COM6", 19200));
    EXPECT_EQ(subKeyNames(HKEY_LOCAL_MACHINE, kInstances), std::vector<std::string>{"0000"});
    expectProfile(expectedProfile("Zaverav RV60 CDPD"), 0, 0, "COM6");
}

TEST_F(W9xProfile, ExistingInstanceWithAnotherDriverNumberKeepsIt) {
    ASSERT_TRUE(w9x->w9xCreateModem("zaduru.inf", "Zaverav KT40 CDPD", "COM1", 19200));
    // The system renumbered the driver: the "Driver" text is what counts.
    writeString(HKEY_LOCAL_MACHINE, instanceKey(0), "Driver", "Modem\\0007");
    w9xmdmTestAccess access(*w9x);
    EXPECT_EQ(access.findDriverOrdNum(0), 7);
    writeString(HKEY_LOCAL_MACHINE, instanceKey(0), "Driver", "ModemX0042");  // the sixth character is not examined
    EXPECT_EQ(access.findDriverOrdNum(0), 42);
    writeString(HKEY_LOCAL_MACHINE, instanceKey(0), "Driver", "Modem\\07");
    EXPECT_EQ(access.findDriverOrdNum(0), 1) << "not a driver text: the first free driver key";
    EXPECT_EQ(access.findDriverOrdNum(-1), 1);
}

TEST_F(W9xProfile, MissingInfFails) {
    EXPECT_FALSE(w9x->w9xCreateModem("missing.inf", "Zaverav KT40 CDPD", "COM1", 19200));
    EXPECT_TRUE(subKeyNames(HKEY_LOCAL_MACHINE, kInstances).empty());
}

TEST_F(W9xProfile, NameTheInfDoesNotHoldLeavesTheRegistryUntouched) {
    EXPECT_TRUE(w9x->w9xCreateModem("zaduru.inf", "Zaverav KT99 CDPD", "COM1", 19200));
    EXPECT_TRUE(subKeyNames(HKEY_LOCAL_MACHINE, kInstances).empty());
    EXPECT_TRUE(subKeyNames(HKEY_LOCAL_MACHINE, kDrivers).empty());
}

TEST_F(W9xProfile, ModemOnThePortIsFoundAndOnAnotherPortRemoved) {
    ASSERT_TRUE(w9x->w9xCreateModem("zaduru.inf", "Zaverav KT45 Cellular", "COM2", 19200));
    installOther(1, 1, "Other Modem", "COM2");
    EXPECT_TRUE(w9x->w9xHasMdmEntryOnComPort("Zaverav KT45 Cellular", "COM2", 19200));
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, instanceKey(0)));
    EXPECT_FALSE(w9x->w9xHasMdmEntryOnComPort("Zaverav KT45 Cellular", "COM1", 19200));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, instanceKey(0)));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, driverKey(0)));
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, instanceKey(1))) << "other modems stay";
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, driverKey(1)));
    EXPECT_FALSE(w9x->w9xHasMdmEntryOnComPort("Zaverav KT45 Cellular", "COM1", 19200)) << "none installed";
}

TEST_F(W9xProfile, RemovalNeverFollowsABrokenDriverText) {
    installOther(0, 0, "Zaverav KT40 CDPD", "COM2");
    writeString(HKEY_LOCAL_MACHINE, instanceKey(0), "Driver", "");
    EXPECT_FALSE(w9x->w9xHasMdmEntryOnComPort("Zaverav KT40 CDPD", "COM1", 19200));
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, kDrivers)) << "the class key and every driver key stay";
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, driverKey(0)));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, instanceKey(0)));
}

TEST_F(W9xProfile, RemovalDeletesOnlyTheInstanceOfThatModem) {
    // An instance key not named by four digits reads as number 0, which is another modem's.
    installOther(0, 0, "Other Modem", "COM4");
    installOther(1, 1, "Zaverav KT40 CDPD", "COM2");
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, instanceKey(1).c_str()), ERROR_SUCCESS);
    writeString(HKEY_LOCAL_MACHINE, kInstances + "\\ABC", "DeviceDesc", "Zaverav KT40 CDPD");
    writeString(HKEY_LOCAL_MACHINE, kInstances + "\\ABC", "Driver", "Modem\\0001");
    EXPECT_FALSE(w9x->w9xHasMdmEntryOnComPort("Zaverav KT40 CDPD", "COM1", 19200));
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, instanceKey(0)));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, driverKey(1)));
}

TEST_F(W9xProfile, PortRepairPointsOnlyTheRovederirAtThePort) {
    ASSERT_TRUE(w9x->w9xCreateModem("zerivireva.inf", "Zaverav Rovederir CDPD", "COM1", 57600));
    ASSERT_TRUE(w9x->w9xCreateModem("zerivireva.inf", "Zaverav RV80 CDPD", "COM1", 19200));
    w9x->w9xUpdateModemReg("COM4", 19200, MODEM_RV80);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, driverKey(0), "AttachedTo"), "COM4");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, driverKey(1), "AttachedTo"), "COM1");
}

TEST_F(W9xProfile, PortRepairWithoutRovederirChangesNothing) {
    ASSERT_TRUE(w9x->w9xCreateModem("zaduru.inf", "Zaverav KT50 CDPD", "COM1", 19200));
    auto before = readTree(HKEY_LOCAL_MACHINE, kDrivers);
    w9x->w9xUpdateModemReg("COM4", 19200, MODEM_ZC50);
    auto after = readTree(HKEY_LOCAL_MACHINE, kDrivers);
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [id, e] : before) EXPECT_EQ(after[id].data, e.data) << id;
}

// ---- INF forms, with INF files written for the test ----------------------------------------

const char* kHeader =
    "[Manufacturer]\n"
    "%Mfg% = Models\n"
    "[Models]\n";

std::string infWith(const std::string& models, const std::string& rest) {
    return std::string(kHeader) + models + rest + "[Strings]\nMfg = \"Maker\"\nM = \"Test Modem\"\nN = \"Other\"\n";
}

TEST_F(W9xProfile, EveryLineWithTheWantedNameIsInstalledButNoPcCardLine) {
    writeInf("t.inf", infWith("%M% = S, PCMCIA\\CARD-1\n"
                              "%M% = S, ROOT_A\n"
                              "%N% = S, ROOT_N\n"
                              "%M% = S, ROOT_B, C1, C2 , C3\n"
                              "%M% = S, pcmcia\\lower\n",  // the prefix compares with its case
                              "[S]\n"));
    ASSERT_TRUE(w9x->w9xCreateModem("t.inf", "Test Modem", "COM1", 19200));
    EXPECT_EQ(subKeyNames(HKEY_LOCAL_MACHINE, kInstances), (std::vector<std::string>{"0000", "0001", "0002"}));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instanceKey(0), "HardwareID"), "ROOT_A");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instanceKey(1), "HardwareID"), "ROOT_B");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instanceKey(1), "CompatibleIDs"), "C1,C2,C3");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, instanceKey(2), "HardwareID"), "pcmcia\\lower");
    EXPECT_FALSE(readString(HKEY_LOCAL_MACHINE, instanceKey(0), "CompatibleIDs")) << "written only when not empty";
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, driverKey(2), "InfPath"), "t.inf");
}

TEST_F(W9xProfile, OnlyPcCardLinesInstallNothing) {
    writeInf("t.inf", infWith("%M% = S, PCMCIA\\CARD-1\n", "[S]\n"));
    ASSERT_TRUE(w9x->w9xCreateModem("t.inf", "Test Modem", "COM1", 19200));
    EXPECT_TRUE(subKeyNames(HKEY_LOCAL_MACHINE, kInstances).empty());
}

// Opens an INF of the Windows INF folder for the worker's table steps.
FILE* openInf(const std::string& name) {
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    return zv::openFile((std::string(windows) + "\\INF\\" + name).c_str(), "r");
}

TEST_F(W9xProfile, TablesOfManufacturersAndModels) {
    writeInf("t.inf",
             "[Manufacturer]\n"
             "%A% = SecA ; first\n"
             "no equals sign\n"
             "%B% = Sec B\n"
             "%C% = Missing\n"
             "[SecA]\n"
             "%M1% = Inst1 , HW1\n"
             "%M2% = Inst2\n"
             "[SecB]\n"
             "%M3%=Inst3,PCMCIA\\X\n"
             "%M4%=Inst4,HW4,C,D\n"
             "M5 = Inst5, HW5\n");
    w9xmdmTestAccess access(*w9x);
    access.openInf(openInf("t.inf"));
    EXPECT_EQ(access.findManufacturer(), 3);
    EXPECT_STREQ(access.mfgKey(0), "A");
    EXPECT_STREQ(access.mfgSection(0), "SecA");
    EXPECT_STREQ(access.mfgSection(1), "SecB");  // blanks removed
    EXPECT_STREQ(access.mfgSection(2), "Missing");
    EXPECT_EQ(access.findModems(), 4);
    const char* keys[] = {"M1", "M2", "M4", ""};
    const char* sections[] = {"Inst1", "Inst2", "Inst4", "Inst5"};
    const char* hwids[] = {"HW1", "", "HW4", "HW5"};
    const char* compat[] = {"", "", "C,D", ""};
    const int mfgs[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(access.modelKey(i), keys[i]) << i;
        EXPECT_STREQ(access.modelSection(i), sections[i]) << i;
        EXPECT_STREQ(access.modelHwId(i), hwids[i]) << i;
        EXPECT_STREQ(access.modelCompatId(i), compat[i]) << i;
        EXPECT_EQ(access.modelMfg(i), mfgs[i]) << i;
    }
    access.closeInf();
}

TEST_F(W9xProfile, TablesHoldAHundredEntries) {
    std::string text = "[Manufacturer]\n";
    for (int m = 0; m < 120; ++m) text += "%M" + std::to_string(m) + "% = S" + std::to_string(m) + "\n";
    for (int m = 0; m < 3; ++m) {
        text += "[S" + std::to_string(m) + "]\n";
        for (int i = 0; i < 45; ++i) text += "%D% = I, HW" + std::to_string(m * 100 + i) + "\n";
    }
    writeInf("big.inf", text);
    w9xmdmTestAccess access(*w9x);
    access.openInf(openInf("big.inf"));
    EXPECT_EQ(access.findManufacturer(), 100);
    EXPECT_EQ(access.findModems(), 100);
    EXPECT_STREQ(access.modelHwId(99), "HW209");
    access.closeInf();
}

// AddReg line forms, each checked in the driver key of a test modem.
TEST_F(W9xProfile, AddRegLineForms) {
    writeInf("t.inf", infWith("%M% = Inst, HW\n",
                              "[Inst]\n"
                              "AddReg = Ignored\n"
                              "AddReg=A, ,B\n"
                              "AddReg=Second\n"
                              "[Ignored]\n"
                              "HKR,,FromIgnored,,x\n"
                              "[Second]\n"
                              "HKR,,FromSecond,,x\n"
                              "[A]\n"
                              "HKR,, Bytes, 1, 01,ff\n"
                              "HKR,, Empty, 1,\n"
                              "HKR,, Skipped, 2, 01\n"
                              "HKR,, EmptyFlags,, \"text\"\n"
                              "HKR, Sub , \"Quoted, Name\", 0, \"a \"\"b\"\" %%c\"\n"
                              "HKR,, \" Inner  Blanks \", 1, 0a ; comment\n"
                              "HKR,, \"Str Name\", 0, \" padded \"\n"
                              "HKR,, TooFew, 1\n"
                              "HKLM,, Other, 0, x\n"
                              "HKR ,, Blank, 0, x\n"
                              "HKR,, Unquoted, 0,  plain text  \n"
                              "HKR,, Wide, 1, 1234, 0x1D3, zz, 7\n"
                              "HKR,, Dword, 01, 03\n"
                              "[B]\n"
                              "HKR, Deep\\Er, Value, 0, \"ok\"\n"));
    ASSERT_TRUE(w9x->w9xCreateModem("t.inf", "Test Modem", "COM1", 19200));
    std::string d = driverKey(0);
    EXPECT_EQ(readBinary(HKEY_LOCAL_MACHINE, d, "Bytes"), bytes({0x01, 0xff}));
    EXPECT_EQ(readBinary(HKEY_LOCAL_MACHINE, d, "Empty"), bytes({0x00}));
    EXPECT_FALSE(valueType(HKEY_LOCAL_MACHINE, d, "Skipped"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, d, "EmptyFlags"), "text");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, d + "\\Sub", "Quoted,Name"), "a \"b\" %c");
    EXPECT_EQ(readBinary(HKEY_LOCAL_MACHINE, d, "Inner  Blanks"), bytes({0x0a}));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, d, "StrName"), " padded ");
    EXPECT_FALSE(valueType(HKEY_LOCAL_MACHINE, d, "TooFew"));
    EXPECT_FALSE(valueType(HKEY_LOCAL_MACHINE, d, "Other"));
    EXPECT_FALSE(valueType(HKEY_LOCAL_MACHINE, d, "Blank"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, d, "Unquoted"), "plain text");
    EXPECT_EQ(readBinary(HKEY_LOCAL_MACHINE, d, "Wide"), bytes({0x34, 0xd3, 0x00, 0x07}));
    EXPECT_EQ(readBinary(HKEY_LOCAL_MACHINE, d, "Dword"), bytes({0x03}));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, d + "\\Deep\\Er", "Value"), "ok");
    EXPECT_FALSE(valueType(HKEY_LOCAL_MACHINE, d, "FromIgnored")) << "a blank before = is not AddReg";
    EXPECT_FALSE(valueType(HKEY_LOCAL_MACHINE, d, "FromSecond")) << "only the first AddReg line counts";
    w9xmdmTestAccess access(*w9x);
    ASSERT_EQ(access.addRegCount(), 2);
    EXPECT_STREQ(access.addReg(0), "A");
    EXPECT_STREQ(access.addReg(1), "B");
}

TEST_F(W9xProfile, DefaultsFollowTheDescriptionKey) {
    writeInf("t.inf",
             "[Manufacturer]\n%Mfg% = Models\n[Models]\n"
             "%ModemCDPD% = Inst, HW1\n%ModemPSTN% = Inst, HW2\n%ModemAMPS% = Inst, HW3\n%Own% = Own, HW4\n"
             "%Short% = Short, HW5\n"
             "[Inst]\nAddReg=Def\n[Own]\nAddReg=Def\n[Short]\nAddReg=ShortDef\n"
             "[Def]\nHKR,, Default, 1, 01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14\n"
             "[ShortDef]\nHKR,, Default, 1, 01,02\n"
             "[Strings]\nMfg=\"Maker\"\nModemCDPD=\"A\"\nModemPSTN=\"B\"\nModemAMPS=\"C\"\nOwn=\"D\"\nShort=\"E\"\n");
    struct Row {
        const char* name;
        std::vector<uint8_t> defaults;
        std::vector<uint8_t> dcb;
    };
    std::vector<uint8_t> own;
    for (int i = 1; i <= 20; ++i) own.push_back(static_cast<uint8_t>(i));
    const Row rows[] = {{"A", std::vector<uint8_t>(20, 0), kDcb1},
                        {"B", kDefault1, kDcb2},
                        {"C", kDefault1, kDcb3},
                        {"D", own, kDcb1},
                        {"E", kDefault1, kDcb1}};
    int n = 0;
    for (const auto& row : rows) {
        ASSERT_TRUE(w9x->w9xCreateModem("t.inf", row.name, "COM1", 19200));
        EXPECT_EQ(readBinary(HKEY_LOCAL_MACHINE, driverKey(n), "Default"), row.defaults) << row.name;
        EXPECT_EQ(readBinary(HKEY_LOCAL_MACHINE, driverKey(n), "DCB"), row.dcb) << row.name;
        ++n;
    }
}

TEST_F(W9xProfile, HexDataTable) {
    w9xmdmTestAccess access(*w9x);
    struct Row {
        const char* data;
        int capacity;
        std::vector<uint8_t> out;
    };
    const Row rows[] = {
        {"01,ff", 256, bytes({0x01, 0xff})},
        {"", 256, bytes({0x00})},
        {" 80 , 01 ;,02", 256, bytes({0x80, 0x01})},
        {"1,2,3", 2, bytes({1, 2})},
        {"1,,3,", 256, bytes({1, 0, 3, 0})},
    };
    for (const auto& row : rows) {
        BYTE out[256] = {};
        int count = row.capacity;
        access.getHexData(row.data, out, &count);
        EXPECT_EQ(std::vector<uint8_t>(out, out + count), row.out) << row.data;
    }
    std::string many;
    for (int i = 0; i < 300; ++i) many += "1,";
    BYTE out[256];
    int count = 256;
    access.getHexData(many.c_str(), out, &count);
    EXPECT_EQ(count, 128) << "a line of 255 characters holds 128 fields";
}

}  // namespace
