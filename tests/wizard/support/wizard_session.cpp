#include "wizard_session.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "process_runner.h"
#include "win32.h"
#include "zv/programs.h"
#include "zv/ui_automation.h"

namespace wiztest {

namespace {

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool reaped(pid_t& pid, int* exitCode = nullptr) {
    if (pid <= 0) return true;
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || done < 0) {
        if (exitCode && done == pid) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid = -1;
        return true;
    }
    return false;
}

void stopProcess(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200 && !reaped(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }
}

HWND handleOf(const JsonValue& window) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(window["handle"].asString().c_str(), nullptr, 0)));
}

}  // namespace

WizardSession::WizardSession(SessionOptions options) : options_(options) {
    root_ = std::make_unique<zv::testing::TempRoot>(options.os, options.admin, options.timeScale);
    ::setenv("ZAVERAV_ROOT", root().c_str(), 1);
    ::setenv("ZAVERAV_UI", "headless", 1);
    ::setenv("ZAVERAV_DEBUG_LOG", (root() / "debug.log").c_str(), 1);
}

WizardSession::~WizardSession() {
    // Every program of the root ends with the test: the wizard (also one the restart started),
    // then the modem.
    for (const zv::RunningProgram& program : zv::runningPrograms()) {
        if (program.pid != ::getpid()) ::kill(program.pid, SIGTERM);
    }
    stopProcess(wizardPid_);
    waitUntil([] {
        for (const zv::RunningProgram& program : zv::runningPrograms())
            if (program.pid != ::getpid() && zv::processAlive(program.pid)) return false;
        return true;
    }, 5000);
    stopModem();
}

std::filesystem::path WizardSession::program(const std::string& name) { return zv::testing::binDir() / name; }

bool WizardSession::waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
    return zv::testing::waitFor(predicate, timeoutMs);
}

// ---- The modem ----------------------------------------------------------------------------

void WizardSession::startModem(const std::string& model, const std::string& port, const std::string& scenario) {
    std::vector<std::string> argv = {program("modemsim").string(), "--root", root().string(), "--port", port,
                                     "--model", model, "--transcript", (root() / ("transcript-" + lower(port) + ".txt")).string()};
    if (!scenario.empty()) {
        std::filesystem::path file = root() / ("scenario-" + lower(port) + ".txt");
        std::ofstream(file) << scenario;
        argv.push_back("--scenario");
        argv.push_back(file.string());
    }
    std::filesystem::path link = root() / "dosdevices" / lower(port);
    std::error_code ec;
    std::filesystem::remove(link, ec);
    modemPid_ = zv::testing::start(argv);
    modemPort_ = port;
    ASSERT_TRUE(waitUntil([&] {
        std::error_code e;
        return std::filesystem::is_symlink(link, e) &&
               std::filesystem::read_symlink(link, e).string().rfind("/dev/pts/", 0) == 0;
    })) << "the modem emulator did not appear on " << port;
}

void WizardSession::stopModem() { stopProcess(modemPid_); }

std::map<std::string, std::string> WizardSession::modemState(const std::string& port) const {
    std::map<std::string, std::string> values;
    std::ifstream in(root() / ("modem-" + lower(port) + ".state"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        auto trim = [](std::string t) {
            size_t b = t.find_first_not_of(" \t");
            size_t e = t.find_last_not_of(" \t\r");
            return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
        };
        values[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return values;
}

std::string WizardSession::modemTranscript() const {
    return zv::testing::readFile(root() / ("transcript-" + lower(modemPort_) + ".txt"));
}

void WizardSession::installWindowsModem(const std::string& enumerator, const std::string& device,
                                        const std::string& port) {
    const std::string modemClass = "{4D36E96D-E325-11CE-BFC1-08002BE10318}";
    const std::string driver = modemClass + "\\0000";
    auto setText = [](HKEY key, const char* name, const std::string& value) {
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    };
    HKEY instance = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                              ("SYSTEM\\CurrentControlSet\\Enum\\Root\\" + enumerator + "\\0000").c_str(), 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &instance, nullptr),
              ERROR_SUCCESS);
    setText(instance, "Mfg", "Zaverav");
    setText(instance, "DeviceDesc", device);
    setText(instance, "Driver", driver);
    setText(instance, "Class", "Modem");
    RegCloseKey(instance);
    HKEY driverKey = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, ("SYSTEM\\CurrentControlSet\\Control\\Class\\" + driver).c_str(),
                              0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &driverKey, nullptr),
              ERROR_SUCCESS);
    setText(driverKey, "DriverDesc", device);
    setText(driverKey, "AttachedTo", port);
    setText(driverKey, "Manufacturer", "Zaverav");
    RegCloseKey(driverKey);
}

// ---- The wizard ---------------------------------------------------------------------------

void WizardSession::startWizard(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {program("zurazed").string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    wizardPid_ = zv::testing::start(argv);
    ASSERT_GT(wizardPid_, 0);
}

int WizardSession::runSecondCopy(int timeoutMs) {
    pid_t pid = zv::testing::start({program("zurazed").string()});
    int status = 0;
    bool ended = waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WizardSession::wizardRunning() {
    reaped(wizardPid_, &wizardExitCode_);
    for (const zv::RunningProgram& program : zv::runningPrograms())
        if (lower(program.name) == "zurazed" && zv::processAlive(program.pid)) return true;
    return wizardPid_ > 0;
}

bool WizardSession::waitForWizardEnd(int timeoutMs) {
    return waitUntil([&] { return !wizardRunning(); }, timeoutMs);
}

bool WizardSession::waitForWizardWindow(int timeoutMs) {
    return waitUntil([&] {
        std::string error;
        return zv::automation::resolveWindow(wizardWindow(), error).has_value();
    }, timeoutMs);
}

// ---- Reading the windows --------------------------------------------------------------------

std::optional<JsonValue> WizardSession::tree(bool all) {
    zv::automation::Result result = zv::automation::tree(wizardWindow(), all);
    if (!result.ok) return std::nullopt;
    return parseJson(result.json);
}

std::optional<JsonValue> WizardSession::findControl(const JsonValue& node, int id) const {
    if (node["id"].kind == JsonValue::Kind::Number && node["id"].asInt() == id && node["visible"].asBool() &&
        node.has("class") && node["class"].asString() != "#32770")
        return node;
    for (const JsonValue& child : node["children"].items) {
        if (!child["visible"].asBool()) continue;
        if (auto found = findControl(child, id)) return found;
    }
    return std::nullopt;
}

std::optional<JsonValue> WizardSession::control(int id) {
    auto whole = tree();
    if (!whole) return std::nullopt;
    return findControl(*whole, id);
}

std::string WizardSession::text(int id) {
    auto found = control(id);
    return found ? (*found)["text"].asString() : std::string();
}

bool WizardSession::enabled(int id) {
    auto found = control(id);
    return found && (*found)["enabled"].asBool();
}

bool WizardSession::visible(int id) { return control(id).has_value(); }

bool WizardSession::checked(int id) {
    auto found = control(id);
    return found && (*found)["checked"].asBool();
}

bool WizardSession::waitForText(int id, const std::string& wanted, int timeoutMs) {
    return waitUntil([&] { return text(id) == wanted; }, timeoutMs);
}

bool WizardSession::waitForTextContaining(int id, const std::string& part, int timeoutMs) {
    return waitUntil([&] { return text(id).find(part) != std::string::npos; }, timeoutMs);
}

bool WizardSession::waitForControl(int id, int timeoutMs) {
    return waitUntil([&] { return control(id).has_value(); }, timeoutMs);
}

bool WizardSession::waitForEnabled(int id, bool wanted, int timeoutMs) {
    return waitUntil([&] {
        auto found = control(id);
        return found && (*found)["enabled"].asBool() == wanted;
    }, timeoutMs);
}

// ---- Acting ---------------------------------------------------------------------------------

void WizardSession::click(int id) {
    zv::automation::Result result = zv::automation::click(wizardWindow(), id);
    EXPECT_TRUE(result.ok) << "click " << id << ": " << result.error;
}

void WizardSession::type(int id, const std::string& text) {
    zv::automation::Result result = zv::automation::typeText(wizardWindow(), id, text);
    EXPECT_TRUE(result.ok) << "type " << id << ": " << result.error;
}

void WizardSession::select(int id, const std::string& entry) {
    zv::automation::Result result = zv::automation::select(wizardWindow(), id, entry);
    EXPECT_TRUE(result.ok) << "select " << id << " " << entry << ": " << result.error;
}

void WizardSession::keys(const std::vector<std::string>& keys) {
    zv::automation::Result result = zv::automation::keys(wizardWindow(), keys);
    EXPECT_TRUE(result.ok) << "keys: " << result.error;
}

bool WizardSession::dialogShown(int dialogControlId) {
    for (const zv::automation::WindowInfo& window : zv::automation::listWindows()) {
        if (lower(window.className) != "#32770" || !window.visible) continue;
        zv::automation::Result result = zv::automation::tree(zv::automation::handleText(window.handle), false);
        if (!result.ok) continue;
        auto parsed = parseJson(result.json);
        if (parsed && findControl(*parsed, dialogControlId)) return true;
    }
    return false;
}

bool WizardSession::clickInDialog(int dialogControlId, int buttonId, int timeoutMs) {
    std::string target;
    bool found = waitUntil([&] {
        for (const zv::automation::WindowInfo& window : zv::automation::listWindows()) {
            if (lower(window.className) != "#32770" || !window.visible) continue;
            std::string handle = zv::automation::handleText(window.handle);
            zv::automation::Result result = zv::automation::tree(handle, false);
            if (!result.ok) continue;
            auto parsed = parseJson(result.json);
            if (parsed && findControl(*parsed, dialogControlId)) {
                target = handle;
                return true;
            }
        }
        return false;
    }, timeoutMs);
    if (!found) return false;
    zv::automation::Result result = zv::automation::click(target, buttonId);
    EXPECT_TRUE(result.ok) << "click " << buttonId << " in dialog: " << result.error;
    return result.ok;
}

// ---- Message boxes --------------------------------------------------------------------------

std::optional<JsonValue> WizardSession::waitForMessageBox(int timeoutMs) {
    std::optional<JsonValue> box;
    waitUntil([&] {
        zv::automation::Result result = zv::automation::messageBoxes();
        if (!result.ok) return false;
        auto parsed = parseJson(result.json);
        if (!parsed || parsed->items.empty()) return false;
        box = parsed->items.front();
        return true;
    }, timeoutMs);
    return box;
}

void WizardSession::answerMessageBox(const JsonValue& box, const std::string& button) {
    zv::automation::Result result = zv::automation::answerMessageBox(handleOf(box), button);
    EXPECT_TRUE(result.ok) << "answer message box: " << result.error;
    // The box is gone once its dialog has ended; until then it is still listed.
    std::string handle = box["handle"].asString();
    waitUntil([&] {
        zv::automation::Result boxes = zv::automation::messageBoxes();
        return boxes.ok && boxes.json.find("\"" + handle + "\"") == std::string::npos;
    }, 5000);
}

std::string WizardSession::answerNextMessageBox(const std::string& button, int timeoutMs) {
    auto box = waitForMessageBox(timeoutMs);
    if (!box) {
        ADD_FAILURE() << "no message box opened";
        return std::string();
    }
    answerMessageBox(*box, button);
    return (*box)["text"].asString();
}

// ---- Traces and files -----------------------------------------------------------------------

std::string WizardSession::debugLog() const { return zv::testing::readFile(root() / "debug.log"); }

std::string WizardSession::readRegistry() const {
    return zv::testing::readFile(root() / "system.reg") + zv::testing::readFile(root() / "user.reg");
}

std::string WizardSession::readRootFile(const std::string& relative) const {
    return zv::testing::readFile(root() / relative);
}

}  // namespace wiztest
