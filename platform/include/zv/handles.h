// The kernel-object handle table behind HANDLE values (files, ports, threads, events, processes,
// tokens, modules). Handles are small non-zero numbers; INVALID_HANDLE_VALUE is never issued.
#pragma once

#include <memory>

#include "win32_types.h"

namespace zv {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // ReadFile/WriteFile on this object. The default fails with ERROR_INVALID_HANDLE.
    virtual BOOL read(void* buffer, DWORD size, DWORD* done);
    virtual BOOL write(const void* buffer, DWORD size, DWORD* done);
    virtual BOOL flush();
    // WaitForSingleObject on this object; the default fails with ERROR_INVALID_HANDLE.
    virtual DWORD wait(DWORD milliseconds);
    // Called when the last handle to the object is closed (the object may live on in references).
    virtual void onClose() {}
};

HANDLE insertHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> findHandle(HANDLE handle);
// Removes the handle; the object lives on while other references to it exist.
bool removeHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> findHandleAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(findHandle(handle));
}

}  // namespace zv
