// One whole-system run of the setup wizard: a fresh installation root, the modem emulator on a COM
// port, the wizard started headless in that root, and the automation to read and drive its
// windows. The test process uses the same root, so the automation reaches the wizard's windows.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json_value.h"
#include "temp_root.h"
#include "zv/os_flavour.h"

namespace wiztest {

struct SessionOptions {
    zv::OsFlavour os = zv::OsFlavour::Win2k;
    bool admin = true;
    double timeScale = 0.05;
};

// How long (host milliseconds) a step may take before a test gives up.
inline constexpr int kStepTimeoutMs = 20000;

class WizardSession {
public:
    explicit WizardSession(SessionOptions options = {});
    ~WizardSession();
    WizardSession(const WizardSession&) = delete;
    WizardSession& operator=(const WizardSession&) = delete;

    const std::filesystem::path& root() const { return root_->dir(); }

    // ---- The modem ----
    // Starts the emulator as `model` on `port`; `scenario` is the text of a scenario file.
    void startModem(const std::string& model, const std::string& port = "COM3", const std::string& scenario = "");
    void stopModem();
    // The emulator's stored settings (key = value).
    std::map<std::string, std::string> modemState(const std::string& port = "COM3") const;
    // What the emulator received and answered.
    std::string modemTranscript() const;
    // Enters an installed Windows modem in the registry as the system's modem installer does on
    // NT 4 and 2000: a device instance below the enumerator key ("MODEM" on 2000, the model's own
    // key on NT 4) naming its driver key, which records the port.
    void installWindowsModem(const std::string& enumerator, const std::string& device, const std::string& port);

    // ---- The wizard ----
    void startWizard(const std::vector<std::string>& arguments = {});
    // Starts another copy and waits for it to end; its exit code.
    int runSecondCopy(int timeoutMs = kStepTimeoutMs);
    bool wizardRunning();
    bool waitForWizardEnd(int timeoutMs = kStepTimeoutMs);
    // How the wizard started by startWizard ended: its exit code, or -1 for a signal (a crash).
    int wizardExitCode() const { return wizardExitCode_; }
    // Waits until a wizard window exists (also one started by the restart emulation).
    bool waitForWizardWindow(int timeoutMs = kStepTimeoutMs);

    // ---- Reading the windows ----
    // The main window's tree (visible controls, or all).
    std::optional<JsonValue> tree(bool all = false);
    // The visible control with this id in the main window ("" / null when there is none).
    std::optional<JsonValue> control(int id);
    std::string text(int id);
    bool enabled(int id);
    bool visible(int id);
    bool checked(int id);
    // Waits until the visible control's text matches exactly / contains the part.
    bool waitForText(int id, const std::string& text, int timeoutMs = kStepTimeoutMs);
    bool waitForTextContaining(int id, const std::string& part, int timeoutMs = kStepTimeoutMs);
    // Waits until the page with this control is shown (its control visible).
    bool waitForControl(int id, int timeoutMs = kStepTimeoutMs);
    bool waitForEnabled(int id, bool enabled, int timeoutMs = kStepTimeoutMs);

    // ---- Acting ----
    void click(int id);
    void type(int id, const std::string& text);
    void select(int id, const std::string& entry);
    void keys(const std::vector<std::string>& keys);
    // In another top-level window of the wizard (a question dialog), found by a control it has.
    bool clickInDialog(int dialogControlId, int buttonId, int timeoutMs = kStepTimeoutMs);
    bool dialogShown(int dialogControlId);

    // ---- Message boxes of any program of the root ----
    // The first open message box (its JSON), waiting for one to open.
    std::optional<JsonValue> waitForMessageBox(int timeoutMs = kStepTimeoutMs);
    void answerMessageBox(const JsonValue& box, const std::string& button);
    // Waits for a message box, checks nothing, answers it; its text.
    std::string answerNextMessageBox(const std::string& button = "ok", int timeoutMs = kStepTimeoutMs);

    // ---- Traces and files ----
    std::string debugLog() const;
    std::string readRegistry() const;   // both hives as text
    // A file below the root (host path relative to the root).
    std::string readRootFile(const std::string& relative) const;

    static bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = kStepTimeoutMs);
    static std::filesystem::path program(const std::string& name);

private:
    std::string wizardWindow() const { return "class:Zurazed"; }
    std::optional<JsonValue> findControl(const JsonValue& node, int id) const;

    SessionOptions options_;
    std::unique_ptr<zv::testing::TempRoot> root_;
    pid_t modemPid_ = -1;
    std::string modemPort_;
    pid_t wizardPid_ = -1;
    int wizardExitCode_ = -1;
};

}  // namespace wiztest
