#include "finish_action.h"

#include <cstring>

#include "wizard_page.h"
#include "wizard_state.h"
#include "wizard_text.h"
#include "zurazed_ids.h"

namespace zz {

namespace {

std::string folderTextOf(OSType osType) {
    switch (osType) {
    case OS_WIN95:
    case OS_WIN98:
        return loadText(kStrFolder9x);
    case OS_WINNT4:
        return loadText(kStrFolderNt4);
    case OS_WIN2K:
        return loadText(kStrFolder2k);
    default:
        return std::string();
    }
}

// The Windows directory's part before its first colon (split at colon, CR and LF as a tokeniser
// does: leading separators are skipped).
std::string driveOf(const char* windowsDirectory) {
    std::string text = windowsDirectory ? windowsDirectory : "";
    size_t begin = text.find_first_not_of(":\r\n");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_first_of(":\r\n", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

std::string startMenuFolder(OSType osType, const char* windowsDirectory) {
    std::string drive = driveOf(windowsDirectory);
    if (drive.empty()) return std::string();
    return drive + folderTextOf(osType);
}

void finishWizard(WizardPage& page) {
    const WizardState& state = wizard();
    char windowsDirectory[kTextSize] = {};
    GetWindowsDirectoryA(windowsDirectory, sizeof windowsDirectory);
    std::string folder = startMenuFolder(state.osType, windowsDirectory);
    bool afterRestartOn98 = state.osType == OS_WIN98 && state.restartPending;
    if (!folder.empty() && !afterRestartOn98)
        ShellExecuteA(page.dialog, "open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    PostMessageA(page.dialog, WM_COMMAND, kIdCancel, 0);
}

}  // namespace zz
