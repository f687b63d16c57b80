// zvsys port map|unmap
#include <strings.h>

#include <cstdio>
#include <filesystem>

#include "cli.h"
#include "zv/root.h"

namespace zvsys {
namespace {

// "COM3" / "com3" -> 3; 0 when it is not a port name.
int portNumber(const std::string& name) {
    if (name.size() < 4 || strncasecmp(name.c_str(), "COM", 3) != 0) return 0;
    int n = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
        if (n > 255) return 0;
    }
    return n;
}

}  // namespace

int runPort(std::vector<std::string> args) {
    if (args.empty()) return usageError("port needs map or unmap");
    std::string verb = args.front();
    args.erase(args.begin());
    namespace fs = std::filesystem;
    if (verb == "map") {
        if (args.size() != 2) return usageError("port map needs COMn and DEVICE");
        int n = portNumber(args[0]);
        if (!n) return usageError("'" + args[0] + "' is not a port name such as COM3");
        std::error_code ec;
        fs::path device = fs::absolute(args[1], ec);
        if (!fs::exists(device, ec)) return failure("no device " + device.string());
        fs::path link = zv::currentRoot().dosDevices() / ("com" + std::to_string(n));
        fs::remove(link, ec);
        fs::create_symlink(device, link, ec);
        if (ec) return failure(link.string() + ": " + ec.message());
        std::printf("COM%d -> %s\n", n, device.c_str());
        return kOk;
    }
    if (verb == "unmap") {
        if (args.size() != 1) return usageError("port unmap needs COMn");
        int n = portNumber(args[0]);
        if (!n) return usageError("'" + args[0] + "' is not a port name such as COM3");
        std::error_code ec;
        if (!fs::remove(zv::currentRoot().dosDevices() / ("com" + std::to_string(n)), ec))
            return failure("COM" + std::to_string(n) + " is not mapped");
        return kOk;
    }
    return usageError("unknown port command '" + verb + "'");
}

}  // namespace zvsys
