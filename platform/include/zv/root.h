// The installation root: one directory that holds an emulated Windows installation
// (system.conf, drive_c/, dosdevices/, the registry hives and run/ state).
//
// Every process works in one root, chosen by ZAVERAV_ROOT (default $XDG_DATA_HOME/zaverav,
// i.e. ~/.local/share/zaverav). Tools take --root DIR and pass it on through ZAVERAV_ROOT, so
// that every program they start works in the same root.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "zv/os_flavour.h"

namespace zv {

struct SystemConfig {
    OsFlavour os = OsFlavour::Win2k;
    std::string user = "User";
    std::string computer = "ZAVERAV";
    bool admin = true;
    uint16_t languageId = 0x0409;
    double timeScale = 1.0;      // every wait of the layer is multiplied by it
    uint16_t linkPort = 20480;   // local UDP port of the modem link
    // Keys this version does not know are kept, so that a newer tool's settings survive.
    std::map<std::string, std::string> other;

    // Reads `key = value` lines; '#' starts a comment. On failure `error` says which line.
    static bool parse(const std::string& text, SystemConfig& out, std::string& error);
    std::string format() const;
};

class Root {
public:
    explicit Root(std::filesystem::path dir);

    // The root this process uses when nothing else is said: ZAVERAV_ROOT or the XDG default.
    static std::filesystem::path defaultDir();

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path systemConf() const { return dir_ / "system.conf"; }
    std::filesystem::path driveC() const { return dir_ / "drive_c"; }
    std::filesystem::path dosDevices() const { return dir_ / "dosdevices"; }
    std::filesystem::path runDir() const { return dir_ / "run"; }
    std::filesystem::path machineHive() const { return dir_ / "system.reg"; }
    std::filesystem::path userHive() const { return dir_ / "user.reg"; }

    // True when the directory holds a system.conf.
    bool exists() const;
    // Loads system.conf. False (with a message) when it is missing or malformed.
    bool load(std::string& error);
    const SystemConfig& config() const { return config_; }
    bool saveConfig(const SystemConfig& config, std::string& error);

    // Creates a fresh installation of the flavour: directories, drive and COM mappings, and hives
    // holding the keys a fresh system of that flavour has. Refuses to overwrite an existing root.
    static bool create(const std::filesystem::path& dir, const SystemConfig& config, std::string& error);

private:
    std::filesystem::path dir_;
    SystemConfig config_;
};

// The root of this process, opened on first use. A root that does not exist yet is created with
// the default flavour (win2k), as a program started in a new root expects. When the root cannot
// be opened the reason goes to standard error and the debug trace, and defaults are used.
Root& currentRoot();
// Points the process at another root (tools' --root, tests). Sets ZAVERAV_ROOT for child processes
// and drops every cached state that belongs to the previous root.
void useRoot(const std::filesystem::path& dir);

// Called by useRoot so that subsystems can drop cached state (hives, clock scale, ...).
void addRootChangeListener(void (*listener)());

}  // namespace zv
