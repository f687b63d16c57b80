// zvsys info
#include <cstdio>
#include <filesystem>

#include "cli.h"
#include "zv/programs.h"
#include "zv/root.h"

namespace zvsys {

int runInfo(std::vector<std::string> args) {
    if (!args.empty()) return usageError("info takes no arguments");
    zv::Root& root = zv::currentRoot();
    const auto& config = root.config();
    const auto& flavour = zv::flavourInfo(config.os);
    std::printf("root: %s\n", root.dir().c_str());
    std::printf("os: %s (%s %lu.%lu build %lu)\n", flavour.name,
                flavour.platformId == 2 ? "NT platform" : "9x platform", static_cast<unsigned long>(flavour.major),
                static_cast<unsigned long>(flavour.minor), static_cast<unsigned long>(flavour.build));
    std::printf("user: %s%s\n", config.user.c_str(), config.admin ? " (administrator)" : "");
    std::printf("windows directory: %s\nsystem directory: %s\n", flavour.windowsDir, flavour.systemDir);
    std::printf("time scale: %g\nlink port: %u\n", config.timeScale, config.linkPort);
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n <= 255; ++n) {
        fs::path link = root.dosDevices() / ("com" + std::to_string(n));
        if (!fs::is_symlink(link, ec)) continue;
        fs::path target = fs::read_symlink(link, ec);
        std::printf("COM%d: %s%s\n", n, target.c_str(), fs::exists(link, ec) ? "" : " (missing)");
    }
    for (const auto& program : zv::runningPrograms()) std::printf("running: %s (pid %d)\n", program.name.c_str(), program.pid);
    return kOk;
}

}  // namespace zvsys
