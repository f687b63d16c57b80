#include "zv/devices.h"

#include <strings.h>

#include <map>
#include <mutex>

#include "win32_errors.h"

namespace zv {
namespace {

struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::mutex& devicesMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, DeviceOpener, NoCase>& devices() {
    static std::map<std::string, DeviceOpener, NoCase> map;
    return map;
}

}  // namespace

void registerDevice(const std::string& name, DeviceOpener opener) {
    std::lock_guard lock(devicesMutex());
    devices()[name] = std::move(opener);
}

std::shared_ptr<KernelObject> openDevice(const std::string& name, DWORD access, DWORD& error) {
    DeviceOpener opener;
    {
        std::lock_guard lock(devicesMutex());
        auto it = devices().find(name);
        if (it == devices().end()) {
            error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        opener = it->second;
    }
    return opener(access, error);
}

}  // namespace zv
