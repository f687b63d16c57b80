#include "zv/os_flavour.h"

#include <strings.h>

#include "win32_system.h"

namespace zv {
namespace {

const OsFlavourInfo kFlavours[] = {
    {OsFlavour::Win95, "win95", VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950, "", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM",
     "C:\\WINDOWS\\INF"},
    {OsFlavour::Win98, "win98", VER_PLATFORM_WIN32_WINDOWS, 4, 10, 2222, " A ", "C:\\WINDOWS",
     "C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\INF"},
    {OsFlavour::WinMe, "winme", VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3000, " ", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM",
     "C:\\WINDOWS\\INF"},
    {OsFlavour::Nt4, "nt4", VER_PLATFORM_WIN32_NT, 4, 0, 1381, "Service Pack 6", "C:\\WINNT",
     "C:\\WINNT\\system32", "C:\\WINNT\\Inf"},
    {OsFlavour::Win2k, "win2k", VER_PLATFORM_WIN32_NT, 5, 0, 2195, "Service Pack 4", "C:\\WINNT",
     "C:\\WINNT\\system32", "C:\\WINNT\\Inf"},
    {OsFlavour::WinXp, "winxp", VER_PLATFORM_WIN32_NT, 5, 1, 2600, "Service Pack 2", "C:\\WINDOWS",
     "C:\\WINDOWS\\system32", "C:\\WINDOWS\\inf"},
};

}  // namespace

const OsFlavourInfo& flavourInfo(OsFlavour flavour) {
    for (const auto& info : kFlavours) {
        if (info.flavour == flavour) return info;
    }
    return kFlavours[4];
}

std::optional<OsFlavour> parseOsFlavour(std::string_view name) {
    for (const auto& info : kFlavours) {
        if (name.size() == std::char_traits<char>::length(info.name) &&
            strncasecmp(name.data(), info.name, name.size()) == 0) {
            return info.flavour;
        }
    }
    return std::nullopt;
}

bool isNtFlavour(OsFlavour flavour) { return flavourInfo(flavour).platformId == VER_PLATFORM_WIN32_NT; }

const char* osFlavourNames() { return "win95, win98, winme, nt4, win2k, winxp"; }

}  // namespace zv
