#include "cli.h"

#include <strings.h>

#include <cstdio>

#include "zv/root.h"

namespace zvsys {

int usageError(const std::string& message) {
    std::fprintf(stderr, "zvsys: %s (see zvsys --help)\n", message.c_str());
    return kUsage;
}

int failure(const std::string& message) {
    std::fprintf(stderr, "zvsys: %s\n", message.c_str());
    return kFailed;
}

std::optional<std::string> takeOption(std::vector<std::string>& args, const std::string& name, bool& missingValue) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 >= args.size()) {
                missingValue = true;
                args.erase(args.begin() + static_cast<long>(i));
                return std::nullopt;
            }
            std::string value = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return value;
        }
        if (args[i].rfind(name + "=", 0) == 0) {
            std::string value = args[i].substr(name.size() + 1);
            args.erase(args.begin() + static_cast<long>(i));
            return value;
        }
    }
    return std::nullopt;
}

bool takeFlag(std::vector<std::string>& args, const std::string& name) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            args.erase(args.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

bool parseKeyName(const std::string& text, zv::HiveId& hive, std::string& path) {
    struct Alias {
        const char* name;
        zv::HiveId hive;
    };
    static const Alias aliases[] = {
        {"HKEY_LOCAL_MACHINE", zv::HiveId::Machine},
        {"HKLM", zv::HiveId::Machine},
        {"HKEY_CURRENT_USER", zv::HiveId::User},
        {"HKCU", zv::HiveId::User},
    };
    std::string root = text.substr(0, text.find('\\'));
    for (const auto& alias : aliases) {
        if (strcasecmp(root.c_str(), alias.name) == 0) {
            hive = alias.hive;
            path = root.size() < text.size() ? text.substr(root.size() + 1) : "";
            return true;
        }
    }
    return false;
}

bool requireRoot() {
    zv::Root probe(zv::Root::defaultDir());
    if (!probe.exists()) {
        failure("no installation at " + probe.dir().string() + " (create one with: zvsys init --os FLAVOUR)");
        return false;
    }
    std::string error;
    if (!probe.load(error)) {
        failure(error);
        return false;
    }
    return true;
}

}  // namespace zvsys
