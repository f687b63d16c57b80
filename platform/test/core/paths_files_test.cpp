#include <gtest/gtest.h>

#include <cstring>

#include "temp_root.h"
#include "win32.h"
#include "zv/file_streams.h"
#include "zv/paths.h"

namespace {

using zv::testing::TempRoot;

bool writeText(const char* path, const char* text, DWORD disposition = CREATE_ALWAYS) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    CloseHandle(file);
    return ok && written == std::strlen(text);
}

std::string readText(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<" + std::to_string(GetLastError()) + ">";
    char buffer[256];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
}

TEST(Paths, FilesAreFoundWithoutRegardToCase) {
    TempRoot root(zv::OsFlavour::Win2k);
    ASSERT_TRUE(writeText("C:\\WINNT\\system32\\Ras\\RasPhone.pbk", "[ZededarCDPD]\n"));
    EXPECT_EQ(readText("c:\\winnt\\SYSTEM32\\ras\\rasphone.PBK"), "[ZededarCDPD]\n");
    EXPECT_EQ(readText("c:/WinNT/System32/RAS/RASPHONE.pbk"), "[ZededarCDPD]\n");
    // The file keeps the case it was created with.
    EXPECT_TRUE(std::filesystem::exists(root.path("drive_c/WINNT/system32/Ras/RasPhone.pbk")));
    // Writing again through another spelling changes the same file.
    ASSERT_TRUE(writeText("C:\\winnt\\system32\\ras\\RASPHONE.PBK", "x"));
    EXPECT_EQ(readText("C:\\WINNT\\system32\\Ras\\RasPhone.pbk"), "x");
}

TEST(Paths, UnmappedDrivesAndBadNamesFail) {
    TempRoot root;
    DWORD error = 0;
    EXPECT_FALSE(zv::toHostPath("Q:\\file.txt", error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(zv::toHostPath("C:\\a|b", error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(CreateFileA("Q:\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(zv::toWindowsPath(root.path("drive_c/WINNT")), "C:\\WINNT");
    EXPECT_EQ(zv::toWindowsPath("/usr/bin"), "Z:\\usr\\bin");
    auto host = zv::toHostPath("C:\\WINNT\\..\\TEMP\\.\\new.txt", error);
    ASSERT_TRUE(host);
    EXPECT_EQ(*host, root.path("drive_c/TEMP/new.txt"));
}

TEST(Files, DispositionsFollowWin32) {
    TempRoot root;
    const char* path = "C:\\TEMP\\f.txt";
    struct Step {
        DWORD disposition;
        bool succeeds;
        DWORD lastError;
    } steps[] = {
        {OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND}, {TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {CREATE_NEW, true, ERROR_SUCCESS},            {CREATE_NEW, false, ERROR_FILE_EXISTS},
        {CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},  {OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {OPEN_EXISTING, true, ERROR_SUCCESS},         {TRUNCATE_EXISTING, true, ERROR_SUCCESS},
    };
    for (const auto& step : steps) {
        SetLastError(12345);
        HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, step.disposition, 0, nullptr);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, step.succeeds) << step.disposition;
        EXPECT_EQ(GetLastError(), step.lastError) << step.disposition;
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    EXPECT_EQ(CreateFileA("C:\\NoSuchDir\\f.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(Files, ReadOnlyAttributeCopyMoveDelete) {
    TempRoot root;
    ASSERT_TRUE(writeText("C:\\TEMP\\a.txt", "abc"));
    ASSERT_TRUE(SetFileAttributesA("C:\\TEMP\\A.TXT", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesA("C:\\TEMP\\a.txt") & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(writeText("C:\\TEMP\\a.txt", "x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA("C:\\TEMP\\a.txt"));
    ASSERT_TRUE(SetFileAttributesA("C:\\TEMP\\a.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA("C:\\TEMP\\a.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA("C:\\TEMP"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));

    ASSERT_TRUE(CopyFileA("C:\\TEMP\\a.txt", "C:\\TEMP\\b.txt", TRUE));
    EXPECT_FALSE(CopyFileA("C:\\TEMP\\a.txt", "C:\\TEMP\\b.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_FALSE(MoveFileA("C:\\TEMP\\a.txt", "C:\\TEMP\\b.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_TRUE(MoveFileA("C:\\TEMP\\a.txt", "C:\\TEMP\\c.txt"));
    EXPECT_EQ(readText("C:\\TEMP\\c.txt"), "abc");
    ASSERT_TRUE(DeleteFileA("C:\\TEMP\\c.txt"));
    EXPECT_EQ(GetFileAttributesA("C:\\TEMP\\c.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Files, StreamsReadBothLineEndings) {
    TempRoot root;
    ASSERT_TRUE(writeText("C:\\TEMP\\lines.txt", "one\r\ntwo\nthree"));
    std::ifstream in;
    ASSERT_TRUE(zv::openStream(in, "c:\\temp\\LINES.TXT"));
    std::string line;
    std::vector<std::string> lines;
    while (zv::readLine(in, line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    FILE* f = zv::openFile("C:\\TEMP\\out.txt", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("a\n", f);
    std::fclose(f);
    EXPECT_EQ(zv::testing::readFile(root.path("drive_c/TEMP/out.txt")), "a\n");
}

TEST(Files, CommPortsOfAMissingMappingFailAtOnce) {
    TempRoot root;
    EXPECT_EQ(CreateFileA("COM7", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
