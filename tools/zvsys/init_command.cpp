#include <cstdio>
#include <cstdlib>

#include "cli.h"
#include "zv/root.h"

namespace zvsys {

int runInit(std::vector<std::string> args) {
    bool missing = false;
    auto os = takeOption(args, "--os", missing);
    auto scale = takeOption(args, "--time-scale", missing);
    auto user = takeOption(args, "--user", missing);
    bool noAdmin = takeFlag(args, "--no-admin");
    if (missing) return usageError("an option of init is missing its value");
    if (!args.empty()) return usageError("unexpected argument '" + args.front() + "'");
    if (!os) return usageError(std::string("init needs --os FLAVOUR (") + zv::osFlavourNames() + ")");
    zv::SystemConfig config;
    auto flavour = zv::parseOsFlavour(*os);
    if (!flavour) return usageError("unknown OS flavour '" + *os + "' (" + zv::osFlavourNames() + ")");
    config.os = *flavour;
    config.admin = !noAdmin;
    if (user) {
        if (user->empty() || user->find_first_of("\\/:*?\"<>|") != std::string::npos)
            return usageError("bad user name '" + *user + "'");
        config.user = *user;
    }
    if (scale) {
        char* end = nullptr;
        double value = std::strtod(scale->c_str(), &end);
        if (scale->empty() || *end || !(value > 0) || value > 1000)
            return usageError("bad time scale '" + *scale + "' (a number above 0, e.g. 0.05)");
        config.timeScale = value;
    }
    std::filesystem::path dir = zv::Root::defaultDir();
    std::string error;
    if (!zv::Root::create(dir, config, error)) return failure(error);
    std::printf("created %s installation at %s\n", zv::flavourInfo(config.os).name, dir.c_str());
    return kOk;
}

}  // namespace zvsys
