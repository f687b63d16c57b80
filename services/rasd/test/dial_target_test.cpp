// Which port dialling an entry uses, on each flavour's store.
#include <gtest/gtest.h>

#include "dial_target.h"
#include "registry_fixture.h"
#include "temp_root.h"

namespace {

using namespace rasd::testing;

TEST(DialTarget, Windows9xEntryFromTheAddressRecord) {
    zv::testing::TempRoot root(zv::OsFlavour::Win98);
    install9xModem("0000", "Zaverav KT50 Cellular", "COM2");
    install9xModem("0001", "Zaverav KT50 CDPD", "COM3");
    write9xEntry("ZededarCDPD", "Zaverav KT50 CDPD", 19200, "5551000");
    rasd::DialTarget target;
    ASSERT_EQ(rasd::findDialTarget("zededarcdpd", "", target), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(target.comNumber, 3);
    EXPECT_EQ(target.deviceName, "Zaverav KT50 CDPD");
    EXPECT_EQ(target.deviceType, "modem");
    EXPECT_EQ(target.phoneNumber, "5551000");
    EXPECT_EQ(target.speed, 19200u);
    ASSERT_EQ(rasd::findDialTarget("ZededarCDPD", "1", target), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(target.phoneNumber, "1");  // the caller's number replaces the entry's
}

TEST(DialTarget, Windows9xFailures) {
    zv::testing::TempRoot root(zv::OsFlavour::Win95);
    rasd::DialTarget target;
    EXPECT_EQ(rasd::findDialTarget("ZededarCDPD", "1", target), static_cast<DWORD>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
    write9xEntry("ZededarCDPD", "Zaverav KT50 CDPD");
    EXPECT_EQ(rasd::findDialTarget("ZededarCDPD", "1", target), static_cast<DWORD>(ERROR_PORT_NOT_AVAILABLE));
    const BYTE junk[10] = {1, 2, 3};
    setBinary(HKEY_CURRENT_USER, "RemoteAccess\\Addresses", "Broken", junk, sizeof junk, REG_BINARY);
    EXPECT_EQ(rasd::findDialTarget("Broken", "1", target), static_cast<DWORD>(ERROR_CORRUPT_PHONEBOOK));
    install9xModem("0000", "Zaverav KT50 CDPD", "LPT1");
    EXPECT_EQ(rasd::findDialTarget("ZededarCDPD", "1", target), static_cast<DWORD>(ERROR_PORT_NOT_AVAILABLE));
    EXPECT_EQ(rasd::findDialTarget("", "1", target), static_cast<DWORD>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
}

TEST(DialTarget, Nt4EntryFromThePhonebookAndTheModemWhoseDescriptionBeginsWithTheDevice) {
    zv::testing::TempRoot root(zv::OsFlavour::Nt4);
    installNtModem("0000", "Zaverav KT50 NT (COM2)", "COM2");
    ASSERT_EQ(writeNtEntry("ZededarCDPD", "Zaverav KT50 NT", "5552000"), static_cast<DWORD>(ERROR_SUCCESS));
    rasd::DialTarget target;
    ASSERT_EQ(rasd::findDialTarget("ZededarCDPD", "", target), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(target.comNumber, 2);
    EXPECT_EQ(target.phoneNumber, "5552000");
    EXPECT_EQ(target.speed, 19200u);  // nothing recorded: the default
    EXPECT_EQ(rasd::findDialTarget("Other", "", target), static_cast<DWORD>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
}

TEST(DialTarget, Windows2000ModemFoundThroughItsDeviceInstanceAndAnExactNameWins) {
    zv::testing::TempRoot root(zv::OsFlavour::Win2k);
    installNtModem("0000", "Zaverav KT50 CDPD #2", "COM5");
    // A modem installed elsewhere, named by its device instance's "Driver".
    const std::string driver = "{4D36E96D-E325-11CE-BFC1-08002BE10318}\\0007";
    setString(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Enum\\Root\\MODEM\\0000", "Driver", driver);
    const std::string key = "SYSTEM\\CurrentControlSet\\Control\\Class\\" + driver;
    setString(HKEY_LOCAL_MACHINE, key, "DriverDesc", "Zaverav KT50 CDPD");
    setString(HKEY_LOCAL_MACHINE, key, "AttachedTo", "COM4");
    DWORD speed = 38400;
    setBinary(HKEY_LOCAL_MACHINE, key, "MaximumPortSpeed", &speed, 4, REG_DWORD);
    ASSERT_EQ(writeNtEntry("ZededarCDPD", "Zaverav KT50 CDPD"), static_cast<DWORD>(ERROR_SUCCESS));
    rasd::DialTarget target;
    ASSERT_EQ(rasd::findDialTarget("ZededarCDPD", "1", target), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(target.comNumber, 4);
    EXPECT_EQ(target.speed, 38400u);
    EXPECT_EQ(target.deviceName, "Zaverav KT50 CDPD");
}

}  // namespace
