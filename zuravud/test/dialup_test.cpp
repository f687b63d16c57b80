// The facade as the wizard and the configuration tool use it, through the shared library: system
// detection, the installation settings, the restart, modem installation on every system and
// model, the connection repair and the DNS address.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>

#include "process_runner.h"
#include "temp_root.h"
#include "test_access.h"
#include "zuravud/zuravud.h"
#include "zuravud_test_util.h"
#include "zv/clock.h"
#include "zv/message_box_hook.h"

using namespace zvtest;

namespace {

const std::string kSettings = "Software\\Diduvav Ura\\Zededar 4-2\\Zurazed";
const std::string kMonitor = "Software\\Diduvav Ura\\Zededar 4-2\\Zededar2";
const std::string kRunOnce = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
const std::string kInstances = "Enum\\Root\\Modem";
const std::string kDrivers9x = "System\\CurrentControlSet\\Services\\Class\\Modem";
const std::string kClass = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}";
const std::string kNt4Pbk = "C:\\WINNT\\system32\\Ras\\RasPhone.pbk";
const std::string kW2kPbk =
    "C:\\Documents and Settings\\All Users\\Application Data\\Microsoft\\Network\\Connections\\Pbk\\rasphone.pbk";

struct MessageBoxCall {
    std::string text;
    std::string caption;
    UINT type;
};

// What the restart left behind: the message boxes, the pauses, and the zvsys calls.
class Facade : public ::testing::Test {
protected:
    std::unique_ptr<zv::testing::TempRoot> root;
    std::unique_ptr<dialup> d;
    zv::FakeClock clock;
    std::mutex mutex;
    std::vector<MessageBoxCall> boxes;
    std::filesystem::path zvsysLog;

    void SetUp() override {
        zv::setClock(&clock);
        zv::setMessageBoxHandler([this](void*, const std::string& text, const std::string& caption, UINT type) {
            std::lock_guard lock(mutex);
            boxes.push_back({text, caption, type});
            return 1;  // IDOK
        });
    }
    void TearDown() override {
        zv::setMessageBoxHandler(nullptr);
        zv::setClock(nullptr);
        unsetenv("ZAVERAV_ZVSYS");
    }
    // A fresh root of the flavour, with the maker's INF files, and a dialup object made in it.
    void use(zv::OsFlavour os, bool admin = true) {
        d.reset();
        root = std::make_unique<zv::testing::TempRoot>(os, admin);
        installInf("zaduru.inf");
        installInf("zerivireva.inf");
        // The restart is carried out by zvsys; here a script records that it was asked.
        zvsysLog = root->dir().parent_path() / "zvsys.log";
        auto script = root->dir().parent_path() / "zvsys";
        std::ofstream(script) << "#!/bin/sh\necho \"$@\" >> '" << zvsysLog.string() << "'\n";
        ::chmod(script.c_str(), 0755);
        setenv("ZAVERAV_ZVSYS", script.c_str(), 1);
        d = std::make_unique<dialup>();
        boxes.clear();
        clock.clearSleeps();
    }
    // The script runs on its own: wait until its line is written whole, not merely the file made.
    std::string zvsysCalls() {
        std::string calls;
        zv::testing::waitFor(
            [&] {
                calls = std::filesystem::exists(zvsysLog) ? zv::testing::readFile(zvsysLog) : std::string();
                return !calls.empty() && calls.back() == '\n';
            },
            5000);
        return calls;
    }
    ERRORCODES install(const char* port, MODEM_TYPE type, bool ppp = false) {
        char command[128] = "Z:\\suite\\bin\\zurazed.exe";
        return d->InstallModem(port, type, ppp, command, 19200, "Windows restarts now.");
    }
};

// ---- System and settings ---------------------------------------------------------------------

TEST_F(Facade, SystemDetection) {
    struct Row {
        zv::OsFlavour os;
        OSType type;
    };
    const Row rows[] = {{zv::OsFlavour::Win95, OS_WIN95}, {zv::OsFlavour::Win98, OS_WIN98},
                        {zv::OsFlavour::WinMe, OS_WIN98}, {zv::OsFlavour::Nt4, OS_WINNT4},
                        {zv::OsFlavour::Win2k, OS_WIN2K}, {zv::OsFlavour::WinXp, OS_WIN2K}};
    for (const auto& row : rows) {
        use(row.os);
        EXPECT_EQ(d->GetOSVersionString(), row.type);
        EXPECT_EQ(dialupTestAccess(*d).osType(), row.type) << "fixed at construction";
    }
}

TEST_F(Facade, SavedValuesWithoutSettingsKey) {
    use(zv::OsFlavour::Win98);
    char port[16] = "COM9";
    DWORD portSize = sizeof port, ppp = 7, pppSize = 4, baud = 8, baudSize = 4;
    MODEM_TYPE type = MODEM_RV80;
    EXPECT_FALSE(d->GetSavedValues(port, &portSize, &type, &ppp, &pppSize, &baud, &baudSize));
    EXPECT_STREQ(port, "");
    EXPECT_EQ(type, MODEM_RV80);
    EXPECT_EQ(ppp, 7u);
    EXPECT_EQ(baud, 8u);
    // The other settings members need the key too.
    d->SaveValues("COM1", 5, "KT50", 5);
    d->SaveProtocol(true);
    d->SetRestart();
    d->CleanupReg();
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kSettings));
    EXPECT_FALSE(d->IsRestart());
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, kSettings)) << "IsRestart creates the key";
}

TEST_F(Facade, SavedValuesMapTheModelCode) {
    use(zv::OsFlavour::Win2k);
    struct Row {
        const char* code;
        MODEM_TYPE type;
    };
    const Row rows[] = {{"ZC40", MODEM_ZC40}, {"ZC50", MODEM_ZC50}, {"KT40", MODEM_KT40}, {"KT45", MODEM_KT45},
                        {"KT50", MODEM_KT50}, {"RV60", MODEM_RV60}, {"RV70", MODEM_RV70}, {"RV80", MODEM_RV80},
                        {"kt50", MODEM_KT40}, {"", MODEM_KT40},     {"RV8", MODEM_KT40},  {"RV800", MODEM_KT40}};
    createKey(HKEY_LOCAL_MACHINE, kSettings);
    for (const auto& row : rows) {
        writeString(HKEY_LOCAL_MACHINE, kSettings, "ModemType", row.code);
        char port[16];
        DWORD portSize = sizeof port, ppp = 0, pppSize = 4, baud = 0, baudSize = 4;
        MODEM_TYPE type = MODEM_ZC50;
        EXPECT_TRUE(d->GetSavedValues(port, &portSize, &type, &ppp, &pppSize, &baud, &baudSize));
        EXPECT_EQ(type, row.type) << row.code;
    }
    deleteValue(HKEY_LOCAL_MACHINE, kSettings, "ModemType");
    char port[16];
    DWORD portSize = sizeof port, ppp = 5, pppSize = 4, baud = 6, baudSize = 4;
    MODEM_TYPE type = MODEM_ZC50;
    EXPECT_TRUE(d->GetSavedValues(port, &portSize, &type, &ppp, &pppSize, &baud, &baudSize));
    EXPECT_EQ(type, MODEM_KT40) << "missing code";
    EXPECT_EQ(ppp, 5u) << "missing values leave the outputs";
    EXPECT_EQ(baud, 6u);
}

TEST_F(Facade, SettingsRoundTrip) {
    use(zv::OsFlavour::Nt4);
    createKey(HKEY_LOCAL_MACHINE, kSettings);
    d->SaveValues("COM3", 5, "RV60", 5);
    d->SaveProtocol(true);
    writeDword(HKEY_LOCAL_MACHINE, kSettings, "BaudRate", 38400);
    char port[16];
    DWORD portSize = sizeof port, ppp = 0, pppSize = 4, baud = 0, baudSize = 4;
    MODEM_TYPE type = MODEM_KT40;
    ASSERT_TRUE(d->GetSavedValues(port, &portSize, &type, &ppp, &pppSize, &baud, &baudSize));
    EXPECT_STREQ(port, "COM3");
    EXPECT_EQ(type, MODEM_RV60);
    EXPECT_EQ(ppp, 1u);
    EXPECT_EQ(baud, 38400u);
    // A port that does not fit the caller's buffer is not read.
    char small[3] = "xy";
    DWORD smallSize = sizeof small;
    ASSERT_TRUE(d->GetSavedValues(small, &smallSize, &type, &ppp, &pppSize, &baud, &baudSize));
    EXPECT_STREQ(small, "");
    d->CleanupReg();
    EXPECT_FALSE(readDword(HKEY_LOCAL_MACHINE, kSettings, "PPPSupport"));
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kSettings, "BaudRate"), 38400u);
}

TEST_F(Facade, RestartFlagIsTrueOnce) {
    use(zv::OsFlavour::Win98);
    createKey(HKEY_LOCAL_MACHINE, kSettings);
    EXPECT_FALSE(d->IsRestart());
    d->SetRestart();
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kSettings, "Restart"), 1u);
    EXPECT_TRUE(d->IsRestart());
    EXPECT_FALSE(readDword(HKEY_LOCAL_MACHINE, kSettings, "Restart"));
    EXPECT_FALSE(d->IsRestart());
    writeDword(HKEY_LOCAL_MACHINE, kSettings, "Restart", 2);
    EXPECT_FALSE(d->IsRestart());
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kSettings, "Restart"), 2u) << "only 1 is consumed";
}

TEST_F(Facade, AdministratorCheck) {
    for (auto os : {zv::OsFlavour::Win95, zv::OsFlavour::Nt4, zv::OsFlavour::Win2k}) {
        use(os, true);
        EXPECT_EQ(d->isAdminAccess(), 1);
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettings, "AdminRights"), "0x11");
        use(os, false);
        EXPECT_EQ(d->isAdminAccess(), 0);
    }
}

TEST_F(Facade, RunOnceExtendsTheCommandByFifteenCharacters) {
    struct Row {
        zv::OsFlavour os;
        HKEY root;
    };
    const Row rows[] = {{zv::OsFlavour::Win98, HKEY_LOCAL_MACHINE},
                        {zv::OsFlavour::Nt4, HKEY_CURRENT_USER},
                        {zv::OsFlavour::Win2k, HKEY_LOCAL_MACHINE}};
    for (const auto& row : rows) {
        use(row.os);
        char command[64] = "C:\\Zurazed\\zurazed.exe";
        dialupTestAccess(*d).runOnce(command);
        EXPECT_STREQ(command, "C:\\Zurazed\\zurazed.exe  RunOnRestart ");
        EXPECT_EQ(std::strlen(command), std::strlen("C:\\Zurazed\\zurazed.exe") + 15);
        EXPECT_EQ(readString(row.root, kRunOnce, "Zurazed"), command);
        HKEY other = row.root == HKEY_LOCAL_MACHINE ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        EXPECT_FALSE(readString(other, kRunOnce, "Zurazed"));
    }
    // Without the RunOnce key nothing is written (and the key is not created).
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kRunOnce.c_str()), ERROR_SUCCESS);
    char command[64] = "x";
    dialupTestAccess(*d).runOnce(command);
    EXPECT_STREQ(command, "x  RunOnRestart ");
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kRunOnce));
}

TEST_F(Facade, ShutdownOnNt4EnablesThePrivilege) {
    use(zv::OsFlavour::Nt4);
    char command[64] = "C:\\z.exe";
    EXPECT_TRUE(d->Shutdown(EWX_REBOOT, false, command, "Bye"));
    ASSERT_EQ(boxes.size(), 1u) << "the privilege was enabled: no second message";
    EXPECT_EQ(boxes[0].text, "Bye");
    EXPECT_STREQ(command, "C:\\z.exe") << "not asked to store the command";
    EXPECT_NE(zvsysCalls().find("reboot"), std::string::npos);
}

TEST_F(Facade, ShutdownStoresTheCommandAndPauses) {
    use(zv::OsFlavour::Win2k);
    char command[64] = "C:\\z.exe";
    // On 2000 only a process that holds the privilege already may restart.
    if (d->Shutdown(EWX_REBOOT, true, command, "Bye")) {
        EXPECT_NE(zvsysCalls().find("reboot"), std::string::npos);
    }
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kRunOnce, "Zurazed"), "C:\\z.exe  RunOnRestart ");
    EXPECT_EQ(clock.sleeps(), std::vector<uint64_t>{500});
}

// ---- Windows 9x installation and the restart life cycle -------------------------------------

TEST_F(Facade, NinetyFiveInstallsTheProfileAndRestarts) {
    use(zv::OsFlavour::Win98);
    char command[128] = "Z:\\suite\\bin\\zurazed.exe";
    EXPECT_EQ(d->InstallModem("COM1", MODEM_KT50, true, command, 57600, "Windows restarts now."), ERR_SUCCESS);
    // The profile: both 9x names of the KT50.
    EXPECT_EQ(subKeyNames(HKEY_LOCAL_MACHINE, kInstances), (std::vector<std::string>{"0000", "0001"}));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kInstances + "\\0000", "DeviceDesc"), "Zaverav KT50 Cellular");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kInstances + "\\0001", "DeviceDesc"), "Zaverav KT50 CDPD");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kDrivers9x + "\\0001", "AttachedTo"), "COM1");
    // The settings.
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettings, "ComPort"), "COM1");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettings, "ModemType"), "KT50");
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kSettings, "PPPSupport"), 1u);
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kSettings, "BaudRate"), 19200u) << "the argument is not stored";
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kMonitor, "ModemType"), "KT50");
    // The restart: flag, message, RunOnce command, pause, restart request.
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kSettings, "Restart"), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Windows restarts now.");
    EXPECT_EQ(boxes[0].caption, "Zurazed");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_TOPMOST | MB_SETFOREGROUND));
    EXPECT_STREQ(command, "Z:\\suite\\bin\\zurazed.exe  RunOnRestart ");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kRunOnce, "Zurazed"), command);
    EXPECT_EQ(clock.sleeps(), std::vector<uint64_t>{500});
    EXPECT_EQ(zvsysCalls(), "reboot --requested-by " + std::to_string(getpid()) + "\n");

    // After the restart the wizard runs again: the first IsRestart is true, once.
    auto after = std::make_unique<dialup>();
    EXPECT_TRUE(after->IsRestart());
    EXPECT_FALSE(after->IsRestart());
    // The installation finds the profile on the port: no second restart.
    boxes.clear();
    EXPECT_EQ(after->InstallModem("COM1", MODEM_KT50, true, command, 19200, "again"), ERR_SUCCESS);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(readDword(HKEY_LOCAL_MACHINE, kSettings, "Restart"));
}

TEST_F(Facade, InstallCalledWhileTheRestartIsPendingOnlyConsumesIt) {
    use(zv::OsFlavour::Win95);
    createKey(HKEY_LOCAL_MACHINE, kSettings);
    d->SetRestart();
    EXPECT_EQ(install("COM2", MODEM_RV60), ERR_SUCCESS);
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kSettings, "Restart"), 0u);
    EXPECT_FALSE(readString(HKEY_LOCAL_MACHINE, kSettings, "ComPort"));
    EXPECT_FALSE(readString(HKEY_LOCAL_MACHINE, kSettings, "ModemType"));
    EXPECT_TRUE(subKeyNames(HKEY_LOCAL_MACHINE, kInstances).empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(d->IsRestart());
}

TEST_F(Facade, NinetyFiveEveryModel) {
    for (int t = MODEM_ZC40; t <= MODEM_RV80; ++t) {
        auto type = static_cast<MODEM_TYPE>(t);
        SCOPED_TRACE(t);
        use(zv::OsFlavour::Win98);
        EXPECT_EQ(install("COM2", type), ERR_SUCCESS);
        std::vector<std::string> names;
        for (const auto& key : subKeyNames(HKEY_LOCAL_MACHINE, kInstances))
            names.push_back(*readString(HKEY_LOCAL_MACHINE, kInstances + "\\" + key, "DeviceDesc"));
        static const std::vector<std::vector<std::string>> expected = {
            {"Zaverav Rovederir CDPD"},
            {"Zaverav Rovederir CDPD"},
            {"Zaverav KT40 CDPD"},
            {"Zaverav KT45 Cellular"},
            {"Zaverav KT50 Cellular", "Zaverav KT50 CDPD"},
            {"Zaverav RV60 Cellular", "Zaverav RV60 CDPD"},
            {"Zaverav RV7X CDPD"},
            {"Zaverav RV80 Cellular", "Zaverav RV80 CDPD"},
        };
        EXPECT_EQ(names, expected[t - 1]);
        EXPECT_EQ(boxes.size(), 1u) << "restart requested";
        EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kSettings, "Restart"), 1u);
        EXPECT_NE(zvsysCalls().find("reboot"), std::string::npos);
        // Installed now: the next call (after the restart flag is gone) restarts nothing.
        EXPECT_TRUE(d->IsRestart());
        boxes.clear();
        EXPECT_EQ(install("COM2", type), ERR_SUCCESS);
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(Facade, NinetyFiveProfileMovedToAnotherPortIsRecreated) {
    use(zv::OsFlavour::Win98);
    ASSERT_EQ(install("COM2", MODEM_KT40), ERR_SUCCESS);
    ASSERT_TRUE(d->IsRestart());
    writeString(HKEY_LOCAL_MACHINE, kDrivers9x + "\\0000", "Marker", "old profile");
    boxes.clear();
    EXPECT_EQ(install("COM1", MODEM_KT40), ERR_SUCCESS);
    EXPECT_EQ(subKeyNames(HKEY_LOCAL_MACHINE, kInstances), std::vector<std::string>{"0000"});
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kDrivers9x + "\\0000", "AttachedTo"), "COM1");
    EXPECT_FALSE(readString(HKEY_LOCAL_MACHINE, kDrivers9x + "\\0000", "Marker")) << "removed and created anew";
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Facade, NinetyFiveWithoutTheInfCannotCreateTheProfile) {
    use(zv::OsFlavour::Win95);
    std::filesystem::remove(hostPath("C:\\WINDOWS\\INF\\zerivireva.inf"));
    EXPECT_EQ(install("COM1", MODEM_RV80), ERR_CREATE_PROFILE);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(readDword(HKEY_LOCAL_MACHINE, kSettings, "Restart"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettings, "ModemType"), "RV80");
}

// ---- NT 4 and Windows 2000 installation -------------------------------------------------------

void addInstalledModem(const std::string& instanceKey, const std::string& desc, const std::string& driverNumber,
                       const std::string& port) {
    writeString(HKEY_LOCAL_MACHINE, instanceKey, "Mfg", "Zaverav");
    writeString(HKEY_LOCAL_MACHINE, instanceKey, "DeviceDesc", desc);
    writeString(HKEY_LOCAL_MACHINE, instanceKey, "Driver", "{4D36E96D-E325-11CE-BFC1-08002BE10318}\\" + driverNumber);
    writeString(HKEY_LOCAL_MACHINE, kClass + "\\" + driverNumber, "DriverDesc", desc);
    writeString(HKEY_LOCAL_MACHINE, kClass + "\\" + driverNumber, "AttachedTo", port);
}

TEST_F(Facade, Nt4FindsTheModemOfEachModel) {
    struct Row {
        MODEM_TYPE type;
        const char* subKey;
        const char* device;
    };
    const Row rows[] = {
        {MODEM_ZC40, "UNIMODEMA1CD8FFB", "Zaverav Rovederir"}, {MODEM_ZC50, "UNIMODEMA1CD8FFB", "Zaverav Rovederir"},
        {MODEM_KT40, "KTCO", "Zaverav KT40 NT"},               {MODEM_KT45, "KTANT", "Zaverav KT45 NT"},
        {MODEM_KT50, "KTNT", "Zaverav KT50 NT"},               {MODEM_RV60, "RVNT", "Zaverav RV60 NT"},
        {MODEM_RV70, "RV70", "Zaverav RV7X NT"},               {MODEM_RV80, "RV80", "Zaverav RV80 NT"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.device);
        use(zv::OsFlavour::Nt4);
        EXPECT_EQ(install("COM2", row.type), ERR_NO_MODEM_PROFILE);
        addInstalledModem(std::string("SYSTEM\\CurrentControlSet\\Enum\\Root\\") + row.subKey + "\\0000", row.device,
                          "0000", "COM2");
        EXPECT_EQ(install("COM2", row.type), ERR_SUCCESS);
        EXPECT_EQ(install("COM3", row.type), ERR_NO_MODEM_PROFILE);
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "AttachedTo"), "COM2") << "NT 4 changes nothing";
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettings, "ComPort"), "COM3");
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(Facade, Nt4SearchesTheGenericModemsToo) {
    use(zv::OsFlavour::Nt4);
    addInstalledModem("SYSTEM\\CurrentControlSet\\Enum\\Root\\MDMGEN\\0000", "Zaverav RV60 NT", "0000", "COM4");
    EXPECT_EQ(install("COM4", MODEM_RV60), ERR_SUCCESS);
    EXPECT_EQ(install("COM4", MODEM_ZC50), ERR_NO_MODEM_PROFILE) << "not for the card";
}

TEST_F(Facade, W2kFindsAndRepairsTheModemOfEachModel) {
    struct Row {
        MODEM_TYPE type;
        const char* device;  // the one installed
    };
    const Row rows[] = {
        {MODEM_KT40, "Zaverav KT40 Cellular"}, {MODEM_KT45, "Zaverav KT45 Cellular"},
        {MODEM_KT50, "Zaverav KT50 CDPD"},     {MODEM_RV60, "Zaverav RV60 Cellular"},
        {MODEM_RV70, "Zaverav RV7X CDPD"},     {MODEM_RV80, "Zaverav RV80 Cellular"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.device);
        use(zv::OsFlavour::Win2k);
        EXPECT_EQ(install("COM1", row.type), ERR_NO_MODEM_PROFILE);
        addInstalledModem("SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM\\0000", row.device, "0000", "COM2");
        writeDword(HKEY_LOCAL_MACHINE, kClass + "\\0000", "MaximumPortSpeed", 115200);
        EXPECT_EQ(install("COM1", row.type), ERR_SUCCESS);
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0000", "AttachedTo"), "COM1");
        EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kClass + "\\0000", "MaximumPortSpeed"), 19200u);
    }
}

TEST_F(Facade, W2kKt45HasOnlyItsCellularDevice) {
    use(zv::OsFlavour::Win2k);
    addInstalledModem("SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM\\0000", "Zaverav KT45 CDPD", "0000", "COM1");
    EXPECT_EQ(install("COM1", MODEM_KT45), ERR_NO_MODEM_PROFILE);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettings, "ModemType"), "KT45");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kMonitor, "ModemType"), "KT45");
    char port[16];
    DWORD portSize = sizeof port, ppp = 0, pppSize = 4, baud = 0, baudSize = 4;
    MODEM_TYPE type = MODEM_KT40;
    ASSERT_TRUE(d->GetSavedValues(port, &portSize, &type, &ppp, &pppSize, &baud, &baudSize));
    EXPECT_EQ(type, MODEM_KT45);
}

TEST_F(Facade, W2kRovederirIsTheCardsModem) {
    use(zv::OsFlavour::Win2k);
    addInstalledModem("SYSTEM\\CurrentControlSet\\Enum\\PCMCIA\\Zaverav-Rovederir_Modem-6857\\1",
                      "Zaverav Rovederir CDPD", "0002", "COM5");
    EXPECT_EQ(install("COM5", MODEM_ZC50), ERR_SUCCESS);
    EXPECT_EQ(install("COM5", MODEM_ZC40), ERR_SUCCESS);
    EXPECT_EQ(install("COM1", MODEM_ZC50), ERR_NO_MODEM_PROFILE);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kClass + "\\0002", "AttachedTo"), "COM5");
}

TEST_F(Facade, ValuesOutsideTheModelTable) {
    use(zv::OsFlavour::Win2k);
    EXPECT_EQ(install("COM1", static_cast<MODEM_TYPE>(0)), ERR_NO_MODEM_PROFILE);
    EXPECT_EQ(install("COM1", static_cast<MODEM_TYPE>(9)), ERR_NO_MODEM_PROFILE);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettings, "ModemType"), "");
    use(zv::OsFlavour::Nt4);
    EXPECT_EQ(install("COM1", static_cast<MODEM_TYPE>(9)), ERR_NO_MODEM_PROFILE);
    use(zv::OsFlavour::Win98);
    EXPECT_EQ(install("COM1", static_cast<MODEM_TYPE>(9)), ERR_CREATE_PROFILE);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Facade, UnknownSystem) {
    use(zv::OsFlavour::Win2k);
    dialupTestAccess(*d).setOsType(OS_UNKNOWN);
    EXPECT_EQ(install("COM4", MODEM_RV70, true), ERR_UNKNOWN_OS);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettings, "ComPort"), "COM4");
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kSettings, "ModemType"), "RV70");
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kSettings, "PPPSupport"), 1u);
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, kSettings, "BaudRate"), 19200u);
    char dns[20] = "caller";
    EXPECT_FALSE(d->GetDnsIpAddr(dns, MODEM_RV70, true, false));
    EXPECT_FALSE(d->SetDnsIpAddr("1.2.3.4", MODEM_RV70, true));
    d->UpdateModemRegistry("COM4", MODEM_RV70, true, 19200);
    EXPECT_STREQ(dns, "caller");
    EXPECT_FALSE(windowsFileExists(kW2kPbk));
}

// ---- Connection repair -----------------------------------------------------------------------

TEST_F(Facade, UpdateOnNinetyFiveRepairsTheRovederirPort) {
    use(zv::OsFlavour::Win98);
    ASSERT_EQ(install("COM1", MODEM_ZC50), ERR_SUCCESS);
    ASSERT_TRUE(d->IsRestart());
    d->UpdateModemRegistry("COM3", MODEM_KT50, false, 19200);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, kDrivers9x + "\\0000", "AttachedTo"), "COM3");
}

TEST_F(Facade, UpdateWhileTheRestartIsPendingDoesNothing) {
    use(zv::OsFlavour::Nt4);
    createKey(HKEY_LOCAL_MACHINE, kSettings);
    d->SetRestart();
    d->UpdateModemRegistry("COM1", MODEM_KT50, false, 19200);
    EXPECT_FALSE(windowsFileExists(kNt4Pbk));
    EXPECT_FALSE(d->IsRestart());
}

TEST_F(Facade, UpdateOnNt4WritesThePhonebookEntry) {
    struct Row {
        MODEM_TYPE type;
        bool ppp;
        const char* name;
        const char* device;
        const char* script;  // nullptr: PPP entry
        int speed;
    };
    const Row rows[] = {
        {MODEM_KT50, false, "ZededarCDPD", "Zaverav KT50 NT", "Zivezir.scp", 19200},
        {MODEM_KT50, true, "ZededarCDPD", "Zaverav KT50 NT", nullptr, 19200},
        {MODEM_RV60, false, "ZededarCDPD", "Zaverav RV60 NT", "Vurudad.scp", 19200},
        {MODEM_ZC40, true, "RovederirCDPD", "Zaverav Rovederir", "Zivezir.scp", 57600},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.device);
        use(zv::OsFlavour::Nt4);
        d->UpdateModemRegistry("COM2", row.type, row.ppp, 19200);
        std::string text = readWindowsFile(kNt4Pbk);
        EXPECT_EQ(text.rfind(std::string("\n\n[") + row.name + "]\n", 0), 0u) << text;
        EXPECT_NE(text.find(std::string("\nDevice=") + row.device + "\n"), std::string::npos);
        EXPECT_NE(text.find("\nPort=COM2\n"), std::string::npos);
        EXPECT_NE(text.find("\nConnectBPS=" + std::to_string(row.speed) + "\n"), std::string::npos);
        if (row.script) {
            EXPECT_NE(text.find(std::string("\nType=C:\\WINNT\\system32\\Ras\\") + row.script + "\n"),
                      std::string::npos);
            EXPECT_NE(text.find("\nBaseProtocol=2\n"), std::string::npos);
        } else {
            EXPECT_EQ(text.find("DEVICE=switch"), std::string::npos);
            EXPECT_NE(text.find("\nBaseProtocol=1\n"), std::string::npos);
        }
    }
    use(zv::OsFlavour::Nt4);
    d->UpdateModemRegistry("COM2", MODEM_KT45, false, 19200);
    EXPECT_FALSE(windowsFileExists(kNt4Pbk)) << "KT45 has no CDPD entry";
}

TEST_F(Facade, UpdateOn2000WritesTheEntry) {
    struct Row {
        MODEM_TYPE type;
        bool ppp;
        const char* name;
        const char* device;
        const char* script;
    };
    const Row rows[] = {
        {MODEM_RV80, false, "ZededarCDPD", "Zaverav RV80 CDPD", "C:\\WINNT\\system32\\Ras\\Zivezir.scp"},
        {MODEM_RV60, false, "ZededarCDPD", "Zaverav RV60 CDPD", "C:\\WINNT\\system32\\Ras\\Vurudad.scp"},
        {MODEM_KT40, true, "ZededarCDPD", "Zaverav KT40 CDPD", ""},
        {MODEM_ZC50, true, "RovederirCDPD", "Zaverav Rovederir CDPD", "C:\\WINNT\\system32\\Ras\\Zivezir.scp"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.device);
        use(zv::OsFlavour::Win2k);
        d->UpdateModemRegistry("COM1", row.type, row.ppp, 19200);
        RASENTRYA e{};
        e.dwSize = sizeof e;
        DWORD size = sizeof e;
        ASSERT_EQ(RasGetEntryPropertiesA(nullptr, row.name, &e, &size, nullptr, nullptr), 0u);
        EXPECT_STREQ(e.szDeviceName, row.device);
        EXPECT_STREQ(e.szScript, row.script);
        EXPECT_EQ(e.dwFramingProtocol, row.script[0] ? 2u : 1u);
    }
    use(zv::OsFlavour::Win2k);
    d->UpdateModemRegistry("COM1", MODEM_KT45, false, 19200);
    EXPECT_FALSE(windowsFileExists(kW2kPbk));
}

// ---- DNS address on each system -----------------------------------------------------------------

TEST_F(Facade, DnsOnNinetyFive) {
    use(zv::OsFlavour::Win98);
    const std::string profile = "RemoteAccess\\Profile\\ZededarCDPD";
    char dns[20] = "caller";
    EXPECT_FALSE(d->w9xGetDnsOnly(dns, MODEM_KT50));
    EXPECT_FALSE(d->GetDnsIpAddr(dns, MODEM_KT50, false, false)) << "missing: created, false";
    EXPECT_STREQ(dns, "caller");
    EXPECT_TRUE(readString(HKEY_CURRENT_USER, profile, "PPPScript"));
    const char address[] = "10.0.0.1";
    EXPECT_TRUE(d->SetDnsIpAddr(address, MODEM_KT50, false));
    EXPECT_STREQ(address, "10.0.0.1") << "the caller's text stays whole";
    auto ip = readBinary(HKEY_CURRENT_USER, profile, "IP");
    ASSERT_TRUE(ip);
    EXPECT_EQ(std::vector<uint8_t>(ip->begin() + 12, ip->begin() + 16), bytes({0x01, 0x00, 0x00, 0x0a}));
    // Reading rewrites the connection with the current choice (now PPP, logging on) and keeps the address.
    EXPECT_TRUE(d->GetDnsIpAddr(dns, MODEM_KT50, true, true));
    EXPECT_STREQ(dns, "10.0.0.1");
    EXPECT_FALSE(readString(HKEY_CURRENT_USER, profile, "PPPScript"));
    EXPECT_EQ((*readBinary(HKEY_CURRENT_USER, "RemoteAccess\\Addresses", "ZededarCDPD"))[43], 0xfc);
    char only[20] = "";
    EXPECT_TRUE(d->w9xGetDnsOnly(only, MODEM_KT50));
    EXPECT_STREQ(only, "10.0.0.1");
    EXPECT_TRUE(d->SetDnsIpAddr("", MODEM_KT50, true)) << "an empty text changes nothing on 9x";
    EXPECT_TRUE(d->w9xGetDnsOnly(only, MODEM_KT50));
    EXPECT_STREQ(only, "10.0.0.1");
    // KT45 has no connection: true, the buffer as the caller filled it.
    char kt45[20] = "5.5.5.5";
    EXPECT_TRUE(d->GetDnsIpAddr(kt45, MODEM_KT45, false, false));
    EXPECT_STREQ(kt45, "5.5.5.5");
    EXPECT_FALSE(d->w9xGetDnsOnly(kt45, MODEM_KT45));
    EXPECT_TRUE(d->SetDnsIpAddr("1.1.1.1", static_cast<MODEM_TYPE>(9), false));
}

TEST_F(Facade, DnsOnNinetyFiveRovederirIsNotRewritten) {
    use(zv::OsFlavour::Win95);
    const std::string profile = "RemoteAccess\\Profile\\RovederirCDPD";
    char dns[20] = "";
    EXPECT_FALSE(d->GetDnsIpAddr(dns, MODEM_ZC40, true, true));
    EXPECT_TRUE(readString(HKEY_CURRENT_USER, profile, "PPPScript")) << "the card always uses the script";
    EXPECT_TRUE(d->SetDnsIpAddr("172.16.5.4", MODEM_ZC50, true));
    writeString(HKEY_CURRENT_USER, profile, "Marker", "kept");
    EXPECT_TRUE(d->GetDnsIpAddr(dns, MODEM_ZC50, true, true));
    EXPECT_STREQ(dns, "172.16.5.4");
    EXPECT_EQ(readString(HKEY_CURRENT_USER, profile, "Marker"), "kept");
}

TEST_F(Facade, DnsOnNt4) {
    use(zv::OsFlavour::Nt4);
    char dns[20] = "caller";
    EXPECT_TRUE(d->GetDnsIpAddr(dns, MODEM_RV80, false, false));
    EXPECT_STREQ(dns, "0.0.0.0") << "the entry is written first, then read";
    EXPECT_TRUE(d->SetDnsIpAddr("192.168.10.1", MODEM_RV80, false));
    EXPECT_NE(readWindowsFile(kNt4Pbk).find("\nIpDnsAddress=192.168.10.1\n"), std::string::npos);
    char out[20] = "";
    EXPECT_TRUE(d->GetDnsIpAddr(out, MODEM_RV80, true, false));
    EXPECT_STREQ(out, "192.168.10.1");
    EXPECT_EQ(readWindowsFile(kNt4Pbk).find("DEVICE=switch"), std::string::npos) << "rewritten as PPP";
    EXPECT_TRUE(d->SetDnsIpAddr("", MODEM_RV80, true));
    EXPECT_TRUE(d->GetDnsIpAddr(out, MODEM_RV80, true, false));
    EXPECT_STREQ(out, "0.0.0.0") << "an empty text stores 0.0.0.0";
    char kt45[20] = "x";
    EXPECT_FALSE(d->GetDnsIpAddr(kt45, MODEM_KT45, false, false));
    EXPECT_FALSE(d->SetDnsIpAddr("1.2.3.4", MODEM_KT45, false));
    EXPECT_STREQ(kt45, "x");
    EXPECT_EQ(readWindowsFile(kNt4Pbk).find("Zaverav KT45"), std::string::npos);
}

TEST_F(Facade, DnsOn2000) {
    use(zv::OsFlavour::Win2k);
    char dns[20] = "caller";
    EXPECT_FALSE(d->GetDnsIpAddr(dns, MODEM_KT40, false, false)) << "no entry yet";
    EXPECT_FALSE(d->SetDnsIpAddr("10.9.8.7", MODEM_KT40, false));
    d->UpdateModemRegistry("COM1", MODEM_KT40, false, 19200);
    EXPECT_TRUE(d->GetDnsIpAddr(dns, MODEM_KT40, false, false));
    EXPECT_STREQ(dns, "0.0.0.0");
    EXPECT_TRUE(d->SetDnsIpAddr("10.9.8.7", MODEM_KT40, false));
    EXPECT_TRUE(d->GetDnsIpAddr(dns, MODEM_KT40, false, false));
    EXPECT_STREQ(dns, "10.9.8.7");
    EXPECT_NE(readWindowsFile(kW2kPbk).find("\nIpDnsAddress=10.9.8.7\n"), std::string::npos);
    d->UpdateModemRegistry("COM1", MODEM_KT40, true, 19200);
    EXPECT_TRUE(d->GetDnsIpAddr(dns, MODEM_KT40, true, false));
    EXPECT_STREQ(dns, "10.9.8.7") << "the repair keeps the address";
    EXPECT_FALSE(d->GetDnsIpAddr(dns, MODEM_KT45, false, false));
}

}  // namespace
