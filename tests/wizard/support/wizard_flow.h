// Steps of the wizard that many tests take: which page is shown, the modem page's search with
// the protocol questions answered, and the fields of the setup pages.
#pragma once

#include <optional>
#include <string>

#include "win32.h"
#include "wizard_session.h"

namespace wiztest {

// The pages by their dialog resource.
inline constexpr int kModemPage = 409;
inline constexpr int kModeChoicePage = 416;
inline constexpr int kCdpdTestPage = 415;
inline constexpr int kCscTestPage = 419;
inline constexpr int kCdpdSetupPage = 424;
inline constexpr int kCscSetupPage = 425;

// The page shown (its dialog id), 0 when none is.
int currentPage(WizardSession& session);
bool waitForPage(WizardSession& session, int page, int timeoutMs = kStepTimeoutMs);

struct SearchAnswers {
    bool ppp = true;     // the protocol question: "&PPP" or "&Continue"
    bool logon = false;  // the log-on question (Windows 95 and 98): "&Yes" or "&No"
};

struct SearchOutcome {
    int page = 0;               // the page shown when the search ended
    bool protocolAsked = false;
    bool logonAsked = false;
    std::string message;        // the modem page's message text when the search failed
};

// Chooses the model and the port ("Auto detect" or "COMn"), presses Next and answers the
// questions until the wizard leaves the modem page or shows a failure.
SearchOutcome search(WizardSession& session, const std::string& model, const std::string& port,
                     SearchAnswers answers = {}, int timeoutMs = 60000);

// Leaves only the given COM ports mapped in the root (the emulator adds its own), so that an
// automatic search does not meet the machine's real serial ports.
void unmapHostComPorts(WizardSession& session);

// Copies the maker's INF files into the Windows INF folder (a path below drive C: with "/"), as
// the product's installation does.
void installMakerInfFiles(WizardSession& session, const std::string& windowsInfFolder);

}  // namespace wiztest

namespace wiztest {

// A registry value of the test's root as text (numbers in decimal); nullopt when it is missing.
std::optional<std::string> registryValue(HKEY hive, const std::string& key, const std::string& name);

}  // namespace wiztest
