#include <gtest/gtest.h>

#include <cstring>

#include "temp_root.h"
#include "win32.h"

namespace {

TEST(Version, EachFlavourReportsItsPlatformVersionAndDirectories) {
    struct Case {
        zv::OsFlavour os;
        DWORD platform, major, minor;
        const char* windowsDir;
        const char* systemDir;
    } cases[] = {
        {zv::OsFlavour::Win95, VER_PLATFORM_WIN32_WINDOWS, 4, 0, "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"},
        {zv::OsFlavour::Win98, VER_PLATFORM_WIN32_WINDOWS, 4, 10, "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"},
        {zv::OsFlavour::WinMe, VER_PLATFORM_WIN32_WINDOWS, 4, 90, "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"},
        {zv::OsFlavour::Nt4, VER_PLATFORM_WIN32_NT, 4, 0, "C:\\WINNT", "C:\\WINNT\\system32"},
        {zv::OsFlavour::Win2k, VER_PLATFORM_WIN32_NT, 5, 0, "C:\\WINNT", "C:\\WINNT\\system32"},
        {zv::OsFlavour::WinXp, VER_PLATFORM_WIN32_NT, 5, 1, "C:\\WINDOWS", "C:\\WINDOWS\\system32"},
    };
    for (const auto& c : cases) {
        zv::testing::TempRoot root(c.os);
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof info;
        ASSERT_EQ(sizeof info, 148u);
        ASSERT_TRUE(GetVersionExA(&info));
        EXPECT_EQ(info.dwPlatformId, c.platform);
        EXPECT_EQ(info.dwMajorVersion, c.major);
        EXPECT_EQ(info.dwMinorVersion, c.minor);
        DWORD version = GetVersion();
        EXPECT_EQ(LOBYTE(LOWORD(version)), c.major);
        EXPECT_EQ(HIBYTE(LOWORD(version)), c.minor);
        EXPECT_EQ((version & 0x80000000u) != 0, c.platform == VER_PLATFORM_WIN32_WINDOWS);
        char dir[MAX_PATH];
        EXPECT_EQ(GetWindowsDirectoryA(dir, sizeof dir), std::strlen(c.windowsDir));
        EXPECT_STREQ(dir, c.windowsDir);
        EXPECT_EQ(GetSystemDirectoryA(dir, sizeof dir), std::strlen(c.systemDir));
        EXPECT_STREQ(dir, c.systemDir);
    }
}

TEST(Version, SmallBuffersAndRecordsAreRefused) {
    zv::testing::TempRoot root(zv::OsFlavour::Win2k);
    char dir[4] = "abc";
    EXPECT_EQ(GetWindowsDirectoryA(dir, sizeof dir), 9u);  // "C:\WINNT" and its terminator
    EXPECT_STREQ(dir, "abc");
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&info));
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
}

TEST(Version, ModuleFileNameIsOnDriveZ) {
    zv::testing::TempRoot root;
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(n, 3u);
    EXPECT_EQ(std::string(path, 3), "Z:\\");
    EXPECT_EQ(std::strchr(path, '/'), nullptr);
    EXPECT_NE(std::string(path).find("platform_core_tests"), std::string::npos) << path;
    char tiny[5];
    EXPECT_EQ(GetModuleFileNameA(nullptr, tiny, sizeof tiny), 5u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(tiny[4], '\0');
}

}  // namespace
