// The end of a completed setup: the Start-menu folder of the monitor programs is opened in the
// shell, then the wizard closes through the page's own Cancel handling.
#pragma once

#include <string>

#include "win32.h"
#include "zuravud/zuravud_types.h"

namespace zz {

class WizardPage;

// The monitors' Start-menu folder on this system: the drive of the Windows directory followed by
// the system's folder text; "" when the Windows directory names no drive.
std::string startMenuFolder(OSType osType, const char* windowsDirectory);

// Run by a page's onNext: opens the folder (except on Windows 98 in the run after a requested
// restart) and posts Cancel to the page.
void finishWizard(WizardPage& page);

}  // namespace zz
