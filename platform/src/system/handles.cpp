#include "zv/handles.h"

#include <mutex>
#include <unordered_map>

#include "win32_errors.h"
#include "win32_system.h"

namespace zv {
namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    uintptr_t next = 0x100;
};

HandleTable& table() {
    static HandleTable* t = new HandleTable;  // lives until exit, also for threads still running then
    return *t;
}

}  // namespace

BOOL KernelObject::read(void*, DWORD, DWORD*) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
BOOL KernelObject::write(const void*, DWORD, DWORD*) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
BOOL KernelObject::flush() {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
DWORD KernelObject::wait(DWORD) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0xffffffffu;
}

HANDLE insertHandle(std::shared_ptr<KernelObject> object) {
    HandleTable& t = table();
    std::lock_guard lock(t.mutex);
    uintptr_t id = t.next;
    t.next += 4;
    t.objects.emplace(id, std::move(object));
    return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<KernelObject> findHandle(HANDLE handle) {
    HandleTable& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool removeHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> doomed;  // closed and released outside the lock
    {
        HandleTable& t = table();
        std::lock_guard lock(t.mutex);
        auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
        if (it == t.objects.end()) return false;
        doomed = std::move(it->second);
        t.objects.erase(it);
    }
    doomed->onClose();
    return true;
}

}  // namespace zv
