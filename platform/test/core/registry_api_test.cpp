#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "temp_root.h"
#include "win32.h"
#include "zv/hive_store.h"

namespace {

using zv::testing::TempRoot;

const char* kSettings = "Software\\Diduvav Ura\\Zededar 4-2\\Zurazed";

HKEY create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, access, nullptr, &key, nullptr), ERROR_SUCCESS) << path;
    return key;
}

TEST(RegistryApi, QueryFollowsTheInOutSizeRules) {
    TempRoot root(zv::OsFlavour::Win2k);
    HKEY key = create(HKEY_LOCAL_MACHINE, kSettings);
    ASSERT_EQ(RegSetValueExA(key, "ComPort", 0, REG_SZ, reinterpret_cast<const BYTE*>("COM3"), 5), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExA(key, "ComPort", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, 5u);

    char small[3] = {'x', 'x', 'x'};
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(key, "comport", nullptr, &type, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);

    char buffer[16] = {};
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(key, "COMPORT", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "COM3");
    EXPECT_EQ(size, 5u);

    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, "ComPort", nullptr, &type, reinterpret_cast<BYTE*>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST(RegistryApi, StringSizeIsKeptOnNtAndCutAtTheTerminatorOn9x) {
    for (auto os : {zv::OsFlavour::Nt4, zv::OsFlavour::Win98}) {
        TempRoot root(os);
        HKEY key = create(HKEY_CURRENT_USER, "Software\\Probe");
        // Four characters given without the terminator, as a caller counting strlen would.
        ASSERT_EQ(RegSetValueExA(key, "AdminRights", 0, REG_SZ, reinterpret_cast<const BYTE*>("0x11"), 4),
                  ERROR_SUCCESS);
        DWORD size = 0;
        ASSERT_EQ(RegQueryValueExA(key, "AdminRights", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(size, os == zv::OsFlavour::Nt4 ? 4u : 5u);
        RegCloseKey(key);
    }
}

TEST(RegistryApi, OpenCreateEnumerateAndInfo) {
    TempRoot root;
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Nowhere", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "software\\a\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
    RegCloseKey(create(HKEY_LOCAL_MACHINE, "Software\\A\\Another Key"));

    HKEY parent = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, KEY_READ, &parent), ERROR_SUCCESS);
    DWORD subKeys = 0, longest = 0, values = 99;
    ASSERT_EQ(RegQueryInfoKeyA(parent, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u);
    EXPECT_EQ(longest, 11u);  // "Another Key"
    EXPECT_EQ(values, 0u);
    char name[32];
    DWORD nameSize = sizeof name;
    ASSERT_EQ(RegEnumKeyExA(parent, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Another Key");
    EXPECT_EQ(nameSize, 11u);
    nameSize = 5;
    EXPECT_EQ(RegEnumKeyExA(parent, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    nameSize = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(parent, 2, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    // A key opened for reading only cannot be written on NT.
    DWORD one = 1;
    EXPECT_EQ(RegSetValueExA(parent, "X", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_ACCESS_DENIED);
    RegCloseKey(parent);
}

TEST(RegistryApi, MachineHiveIsWritableOnlyByAnAdministrator) {
    TempRoot root(zv::OsFlavour::Nt4, /*admin=*/false);
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_WRITE, &key), ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    HKEY user = create(HKEY_CURRENT_USER, "Software\\Diduvav Ura\\Zededar 4-2\\CellMon");
    DWORD position = 7;
    EXPECT_EQ(RegSetValueExA(user, "WindowPosition", 0, REG_DWORD, reinterpret_cast<BYTE*>(&position), 4),
              ERROR_SUCCESS);
    RegCloseKey(user);
}

TEST(RegistryApi, ReadOnlyHiveFileRefusesWrites) {
    TempRoot root;
    ::chmod(root.path("system.reg").c_str(), 0444);
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
}

TEST(RegistryApi, DeleteKeyTakesSubkeysOn9xAndRefusesThemOnNt) {
    struct Case {
        zv::OsFlavour os;
        LONG parentResult;
    } cases[] = {{zv::OsFlavour::Win95, ERROR_SUCCESS}, {zv::OsFlavour::Win2k, ERROR_ACCESS_DENIED}};
    for (const auto& c : cases) {
        TempRoot root(c.os);
        RegCloseKey(create(HKEY_LOCAL_MACHINE, "Software\\Tree\\Leaf"));
        EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Tree"), c.parentResult);
        EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Missing"), ERROR_FILE_NOT_FOUND);
        HKEY key = nullptr;
        LONG stillThere = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tree\\Leaf", 0, KEY_READ, &key);
        EXPECT_EQ(stillThere, c.parentResult == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
        if (stillThere == ERROR_SUCCESS) RegCloseKey(key);
    }
}

TEST(RegistryApi, DeletedKeyHandleReportsKeyDeleted) {
    TempRoot root(zv::OsFlavour::Win2k);
    HKEY leaf = create(HKEY_CURRENT_USER, "Software\\Leaf");
    ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Leaf"), ERROR_SUCCESS);
    DWORD one = 1;
    EXPECT_EQ(RegSetValueExA(leaf, "X", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_KEY_DELETED);
    RegCloseKey(leaf);
}

TEST(RegistryApi, CorruptHiveIsReportedWithFileAndLineAndNeverOverwritten) {
    TempRoot root;
    const std::string corrupt = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"Broken\"=dword:xyz\n";
    { std::ofstream(root.path("system.reg")) << corrupt; }
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_BADDB);
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_BADDB);
    std::string problem = zv::hiveProblem(zv::HiveId::Machine);
    EXPECT_NE(problem.find("system.reg"), std::string::npos) << problem;
    EXPECT_NE(problem.find("line 4"), std::string::npos) << problem;
    EXPECT_EQ(zv::testing::readFile(root.path("system.reg")), corrupt);
    // The other hive is unaffected.
    RegCloseKey(create(HKEY_CURRENT_USER, "Software\\Fine"));
}

TEST(RegistryApi, EnumValuesInCreationOrder) {
    TempRoot root;
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Values");
    DWORD n = 3;
    RegSetValueExA(key, "Zeta", 0, REG_DWORD, reinterpret_cast<BYTE*>(&n), 4);
    RegSetValueExA(key, "Alpha", 0, REG_BINARY, reinterpret_cast<const BYTE*>("\x01\x02"), 2);
    char name[16];
    BYTE data[16];
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    ASSERT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Alpha");
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(dataSize, 2u);
    nameSize = sizeof name;
    EXPECT_EQ(RegEnumValueA(key, 2, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegDeleteValueA(key, "zeta"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "zeta"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

}  // namespace
