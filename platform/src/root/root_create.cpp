// A fresh installation root of one flavour: its directories, drive and port mappings, and the
// registry keys a new system of that flavour has.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "win32_registry.h"
#include "zv/atomic_file.h"
#include "zv/hive.h"
#include "zv/root.h"

namespace zv {
namespace fs = std::filesystem;
namespace {

void setString(Hive& hive, const std::string& path, const std::string& name, const std::string& text) {
    RegValue v;
    v.name = name;
    v.type = REG_SZ;
    v.data.assign(text.begin(), text.end());
    v.data.push_back(0);
    hive.create(path)->setValue(std::move(v));
}

// The Windows path below drive C: as a host path, e.g. "WINNT\\system32" -> drive_c/WINNT/system32.
fs::path onDriveC(const fs::path& driveC, const std::string& windowsPath) {
    fs::path out = driveC;
    std::string part;
    for (char c : windowsPath.substr(3)) {  // after "C:\"
        if (c == '\\') {
            if (!part.empty()) out /= part;
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) out /= part;
    return out;
}

std::vector<std::string> directoriesOf(const SystemConfig& config) {
    const auto& f = flavourInfo(config.os);
    std::string win = f.windowsDir;
    std::vector<std::string> dirs{win, f.systemDir, f.infDir, "C:\\Program Files", "C:\\TEMP"};
    switch (config.os) {
        case OsFlavour::Win95:
        case OsFlavour::Win98:
        case OsFlavour::WinMe:
            dirs.push_back(win + "\\Start Menu\\Programs");
            dirs.push_back(win + "\\Desktop");
            break;
        case OsFlavour::Nt4:
            dirs.push_back(std::string(f.systemDir) + "\\Ras");
            dirs.push_back(win + "\\Profiles\\" + config.user + "\\Start Menu\\Programs");
            dirs.push_back(win + "\\Profiles\\All Users\\Start Menu\\Programs");
            break;
        case OsFlavour::Win2k:
        case OsFlavour::WinXp:
            dirs.push_back(std::string(f.systemDir) + "\\Ras");
            dirs.push_back("C:\\Documents and Settings\\" + config.user + "\\Start Menu\\Programs");
            dirs.push_back("C:\\Documents and Settings\\All Users\\Start Menu\\Programs");
            dirs.push_back("C:\\Documents and Settings\\All Users\\Application Data\\Microsoft\\Network\\Connections\\Pbk");
            break;
    }
    return dirs;
}

void fillMachineHive(Hive& hive, const SystemConfig& config) {
    const auto& f = flavourInfo(config.os);
    const std::string cv = "Software\\Microsoft\\Windows\\CurrentVersion";
    setString(hive, cv, "ProgramFilesDir", "C:\\Program Files");
    setString(hive, cv, "SystemRoot", f.windowsDir);
    hive.create(cv + "\\RunOnce");
    hive.create(cv + "\\Run");
    hive.create("Software\\Classes");
    if (isNtFlavour(config.os)) {
        const std::string ntcv = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
        setString(hive, ntcv, "CurrentVersion", std::to_string(f.major) + "." + std::to_string(f.minor));
        setString(hive, ntcv, "CurrentBuildNumber", std::to_string(f.build));
        setString(hive, ntcv, "SystemRoot", f.windowsDir);
        hive.create("SYSTEM\\CurrentControlSet\\Enum\\Root");
        hive.create("SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}");
        hive.create("SYSTEM\\CurrentControlSet\\Services\\RasMan");
        hive.create("HARDWARE\\DEVICEMAP\\SERIALCOMM");
        if (config.os != OsFlavour::Nt4) hive.create("SYSTEM\\CurrentControlSet\\Enum\\PCMCIA");
    } else {
        setString(hive, cv, "VersionNumber", std::to_string(f.major) + "." + (f.minor < 10 ? "0" : "") +
                                                 std::to_string(f.minor) + "." + std::to_string(f.build));
        hive.create("System\\CurrentControlSet\\Services\\VxD\\VCOMM");
        hive.create("System\\CurrentControlSet\\Services\\Class\\Modem");
        hive.create("System\\CurrentControlSet\\Services\\RemoteAccess");
        hive.create("Enum\\Root");
        hive.create("Enum\\PCMCIA");
    }
}

void fillUserHive(Hive& hive, const SystemConfig& config) {
    hive.create("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce");
    hive.create("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    hive.create("Control Panel\\International");
    if (!isNtFlavour(config.os)) {
        hive.create("RemoteAccess\\Addresses");
        hive.create("RemoteAccess\\Profile");
    }
}

// Real serial devices of this machine, in the order they get COM numbers.
std::vector<fs::path> serialDevices() {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const char* prefix : {"ttyUSB", "ttyACM"}) {
        for (int i = 0; i < 16; ++i) {
            fs::path dev = std::string("/dev/") + prefix + std::to_string(i);
            if (fs::exists(dev, ec)) out.push_back(dev);
        }
    }
    for (int i = 0; i < 16; ++i) {
        // A ttyS node exists for every possible UART; only those with hardware have a type.
        std::ifstream type("/sys/class/tty/ttyS" + std::to_string(i) + "/type");
        int t = 0;
        if (type >> t && t != 0) out.push_back("/dev/ttyS" + std::to_string(i));
    }
    return out;
}

}  // namespace

bool Root::create(const fs::path& dir, const SystemConfig& config, std::string& error) {
    Root root(dir);
    if (root.exists()) {
        error = dir.string() + " already holds an installation";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return false;
    }
    for (const auto& windowsPath : directoriesOf(config)) {
        fs::create_directories(onDriveC(root.driveC(), windowsPath), ec);
        if (ec) {
            error = windowsPath + ": " + ec.message();
            return false;
        }
    }
    fs::create_directories(root.dosDevices(), ec);
    fs::create_directories(root.runDir(), ec);
    fs::permissions(root.runDir(), fs::perms::owner_all, fs::perm_options::replace, ec);
    fs::create_directory_symlink("../drive_c", root.dosDevices() / "c:", ec);
    fs::create_directory_symlink("/", root.dosDevices() / "z:", ec);
    int number = 1;
    for (const auto& device : serialDevices()) {
        fs::create_symlink(device, root.dosDevices() / ("com" + std::to_string(number++)), ec);
    }

    Hive machine("HKEY_LOCAL_MACHINE");
    fillMachineHive(machine, config);
    Hive user("HKEY_CURRENT_USER");
    fillUserHive(user, config);
    if (!writeFileAtomically(root.machineHive(), machine.toText(), error)) return false;
    if (!writeFileAtomically(root.userHive(), user.toText(), error)) return false;
    // system.conf last: its presence marks a complete root.
    return writeFileAtomically(root.systemConf(), config.format(), error);
}

}  // namespace zv
