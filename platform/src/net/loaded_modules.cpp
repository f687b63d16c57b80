// LoadLibraryA, GetProcAddress and FreeLibrary. The only library a program can load is the one
// the layer provides itself, "ICMP.DLL"; any other name fails with ERROR_MOD_NOT_FOUND.
#include <strings.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "icmp_api.h"
#include "win32_errors.h"
#include "win32_process.h"
#include "win32_system.h"
#include "zv/handles.h"

namespace {

// Through void(*)(), the one function type that converts to every other without a warning.
template <class F>
FARPROC exported(F function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

struct BuiltInLibrary {
    const char* fileName;
    std::map<std::string, FARPROC> exports;
};

const BuiltInLibrary* findLibrary(const std::string& fileName) {
    static const BuiltInLibrary icmp{"ICMP.DLL",
                                     {{"IcmpCreateFile", exported(&zv::net::IcmpCreateFile)},
                                      {"IcmpSendEcho", exported(&zv::net::IcmpSendEcho)},
                                      {"IcmpCloseHandle", exported(&zv::net::IcmpCloseHandle)}}};
    if (strcasecmp(fileName.c_str(), icmp.fileName) == 0) return &icmp;
    return nullptr;
}

class LoadedModule : public zv::KernelObject {
public:
    explicit LoadedModule(const BuiltInLibrary& library) : library(library) {}
    const BuiltInLibrary& library;
};

struct ModuleTable {
    std::mutex mutex;
    // Loaded library -> its module handle and load count.
    std::map<const BuiltInLibrary*, std::pair<HMODULE, int>> loaded;
};

ModuleTable& modules() {
    static ModuleTable* t = new ModuleTable;  // also serves threads still running at exit
    return *t;
}

// "C:\WINDOWS\SYSTEM\icmp.dll" -> "icmp.dll"; a name without an extension gets ".DLL", and a
// trailing dot means "no extension", as the system's loader has it.
std::string libraryFileName(const std::string& name) {
    size_t slash = name.find_last_of("\\/");
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (!base.empty() && base.back() == '.') base.pop_back();
    else if (base.find('.') == std::string::npos) base += ".DLL";
    return base;
}

}  // namespace

HMODULE WINAPI LoadLibraryA(LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BuiltInLibrary* library = findLibrary(libraryFileName(name));
    if (!library) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ModuleTable& t = modules();
    std::lock_guard lock(t.mutex);
    auto& slot = t.loaded[library];
    if (slot.second == 0) slot.first = static_cast<HMODULE>(zv::insertHandle(std::make_shared<LoadedModule>(*library)));
    ++slot.second;
    return slot.first;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
    auto loaded = zv::findHandleAs<LoadedModule>(module);
    if (!loaded) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Look-ups by ordinal (a number below 65536 in place of the name) are not offered.
    if (reinterpret_cast<uintptr_t>(name) < 0x10000) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    auto it = loaded->library.exports.find(name);
    if (it == loaded->library.exports.end()) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return it->second;
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    auto loaded = zv::findHandleAs<LoadedModule>(module);
    if (!loaded) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ModuleTable& t = modules();
    std::lock_guard lock(t.mutex);
    auto it = t.loaded.find(&loaded->library);
    if (it != t.loaded.end() && --it->second.second == 0) {
        zv::removeHandle(module);
        t.loaded.erase(it);
    }
    return TRUE;
}
