// The monitors' Start-menu folder that the finishing action opens, for each system.
#include <gtest/gtest.h>

#include "finish_action.h"
#include "wizard_state.h"

namespace {

struct FolderRow {
    OSType os;
    const char* windowsDirectory;
    const char* folder;
};

TEST(FinishFolder, DriveOfTheWindowsDirectoryAndTheSystemsFolder) {
    zz::wizard().hInstance = GetModuleHandleA(nullptr);
    const FolderRow rows[] = {
        {OS_WIN2K, "D:\\WINNT", "D:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Zaverav Zededar"},
        {OS_WINNT4, "C:\\WINNT", "C:\\winnt\\profiles\\all users\\start menu\\programs\\zaverav zededar"},
        {OS_WIN95, "C:\\WINDOWS", "C:\\windows\\start menu\\programs\\zaverav zededar"},
        {OS_WIN98, "E:\\WIN98", "E:\\windows\\start menu\\programs\\zaverav zededar"},
        // Any other system: the bare drive letter.
        {OS_UNKNOWN, "C:\\WINDOWS", "C"},
        // The part before the first colon, separators at the start skipped.
        {OS_WIN2K, "\r\nC:\\WINNT", "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Zaverav Zededar"},
        {OS_WIN2K, "", ""},
        {OS_WIN2K, ":::", ""},
    };
    for (const FolderRow& row : rows) EXPECT_EQ(zz::startMenuFolder(row.os, row.windowsDirectory), row.folder);
}

}  // namespace
