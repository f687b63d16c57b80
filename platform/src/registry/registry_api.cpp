// The registry functions over the hive store. Keys are handle-table objects that remember their
// hive, their path and the access they were opened with.
#include <cctype>
#include <cstring>

#include "win32_errors.h"
#include "win32_registry.h"
#include "zv/handles.h"
#include "zv/hive_store.h"
#include "zv/root.h"

namespace {

using zv::HiveId;

constexpr REGSAM kDelete = 0x00010000;
constexpr REGSAM kWriteDac = 0x00040000;
constexpr REGSAM kWriteOwner = 0x00080000;
constexpr REGSAM kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | kDelete | kWriteDac | kWriteOwner;
constexpr REGSAM kGenericRead = 0x80000000u;
constexpr REGSAM kGenericWrite = 0x40000000u;
constexpr REGSAM kGenericAll = 0x10000000u;
constexpr REGSAM kMaximumAllowed = 0x02000000u;

struct RegKeyObject : zv::KernelObject {
    HiveId hive;
    std::string path;
    REGSAM access;
    RegKeyObject(HiveId h, std::string p, REGSAM a) : hive(h), path(std::move(p)), access(a) {}
};

struct ResolvedKey {
    HiveId hive = HiveId::Machine;
    std::string path;
    REGSAM access = KEY_ALL_ACCESS;
};

REGSAM expandGeneric(REGSAM access) {
    if (access & (kGenericAll | kMaximumAllowed)) access |= KEY_ALL_ACCESS;
    if (access & kGenericRead) access |= KEY_READ;
    if (access & kGenericWrite) access |= KEY_WRITE;
    return access;
}

bool ntFlavour() { return zv::isNtFlavour(zv::currentRoot().config().os); }
bool isAdmin() { return zv::currentRoot().config().admin; }

LONG resolve(HKEY key, ResolvedKey& out) {
    auto value = reinterpret_cast<ULONG_PTR>(key);
    if (value == 0x80000002u) return out = {HiveId::Machine, "", KEY_ALL_ACCESS}, ERROR_SUCCESS;
    if (value == 0x80000001u) return out = {HiveId::User, "", KEY_ALL_ACCESS}, ERROR_SUCCESS;
    if (value == 0x80000000u) return out = {HiveId::Machine, "SOFTWARE\\Classes", KEY_ALL_ACCESS}, ERROR_SUCCESS;
    auto object = zv::findHandleAs<RegKeyObject>(reinterpret_cast<HANDLE>(key));
    if (!object) return ERROR_INVALID_HANDLE;
    out = {object->hive, object->path, object->access};
    return ERROR_SUCCESS;
}

std::string join(const std::string& base, const char* sub) {
    if (!sub || !*sub) return base;
    return base.empty() ? std::string(sub) : base + "\\" + sub;
}

// Access that the caller's key handle must carry (checked on NT flavours, which enforce it).
bool hasAccess(const ResolvedKey& key, REGSAM needed) { return !ntFlavour() || (key.access & needed) == needed; }

// Write rights under HKEY_LOCAL_MACHINE belong to administrators only.
bool mayWrite(HiveId hive) { return hive != HiveId::Machine || isAdmin(); }

HKEY issue(HiveId hive, const std::string& path, REGSAM access) {
    return reinterpret_cast<HKEY>(zv::insertHandle(std::make_shared<RegKeyObject>(hive, path, access)));
}

bool validSubKey(const char* subKey) { return !subKey || subKey[0] != '\\'; }

// The common start of opening and creating: the base key, the full path, and whether a key is
// there. The base key itself may have been deleted since it was opened.
LONG locate(HKEY key, LPCSTR subKey, PHKEY result, ResolvedKey& base, std::string& path, bool& exists) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (LONG status = resolve(key, base); status != ERROR_SUCCESS) return status;
    if (!validSubKey(subKey)) return ERROR_BAD_PATHNAME;
    path = join(base.path, subKey);
    return zv::readHive(base.hive, [&](const zv::Hive& hive) -> LONG {
        if (!hive.find(base.path)) return ERROR_KEY_DELETED;
        exists = hive.find(path) != nullptr;
        return ERROR_SUCCESS;
    });
}

}  // namespace

LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    ResolvedKey base;
    std::string path;
    bool exists = false;
    if (LONG status = locate(key, subKey, result, base, path, exists); status != ERROR_SUCCESS) return status;
    if (!exists) return ERROR_FILE_NOT_FOUND;
    access = expandGeneric(access);
    if ((access & kWriteRights) && !mayWrite(base.hive) && ntFlavour()) return ERROR_ACCESS_DENIED;
    *result = issue(base.hive, path, access);
    return ERROR_SUCCESS;
}

LONG WINAPI RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegOpenKeyExA(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES,
                            PHKEY result, LPDWORD disposition) {
    ResolvedKey base;
    std::string path;
    bool exists = false;
    if (LONG status = locate(key, subKey, result, base, path, exists); status != ERROR_SUCCESS) return status;
    access = expandGeneric(access);
    if (!exists) {
        if (!mayWrite(base.hive) || !hasAccess(base, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        LONG status = zv::writeHive(base.hive, [&](zv::Hive& hive) -> LONG {
            if (!base.path.empty() && !hive.find(base.path)) return ERROR_KEY_DELETED;
            exists = hive.find(path) != nullptr;  // another process may have created it meanwhile
            hive.create(path);
            return ERROR_SUCCESS;
        });
        if (status != ERROR_SUCCESS) return status;
    } else if ((access & kWriteRights) && !mayWrite(base.hive) && ntFlavour()) {
        return ERROR_ACCESS_DENIED;
    }
    if (disposition) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = issue(base.hive, path, access);
    return ERROR_SUCCESS;
}

LONG WINAPI RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegCreateKeyExA(key, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LONG WINAPI RegCloseKey(HKEY key) {
    if ((reinterpret_cast<ULONG_PTR>(key) & 0xfffffff0u) == 0x80000000u) return ERROR_SUCCESS;
    if (!zv::findHandleAs<RegKeyObject>(reinterpret_cast<HANDLE>(key))) return ERROR_INVALID_HANDLE;
    zv::removeHandle(reinterpret_cast<HANDLE>(key));
    return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (reserved || (data && !size)) return ERROR_INVALID_PARAMETER;
    ResolvedKey base;
    if (LONG status = resolve(key, base); status != ERROR_SUCCESS) return status;
    if (!hasAccess(base, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    return zv::readHive(base.hive, [&](const zv::Hive& hive) -> LONG {
        const zv::RegKey* k = hive.find(base.path);
        if (!k) return ERROR_KEY_DELETED;
        const zv::RegValue* v = k->value(name ? name : "");
        if (!v) return ERROR_FILE_NOT_FOUND;
        if (type) *type = v->type;
        DWORD needed = static_cast<DWORD>(v->data.size());
        if (data) {
            if (*size < needed) {
                *size = needed;
                return ERROR_MORE_DATA;
            }
            if (needed) std::memcpy(data, v->data.data(), needed);
        }
        if (size) *size = needed;
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    ResolvedKey base;
    if (LONG status = resolve(key, base); status != ERROR_SUCCESS) return status;
    if (!mayWrite(base.hive) || !hasAccess(base, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (!data && size) return ERROR_INVALID_PARAMETER;
    zv::RegValue value;
    value.name = name ? name : "";
    value.type = type;
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && !ntFlavour() && data) {
        // Windows 9x stores a string up to its terminator, whatever size the caller gave.
        size_t length = strnlen(reinterpret_cast<const char*>(data), size ? size : 0xffff);
        value.data.assign(data, data + length);
        value.data.push_back(0);
    } else if (data) {
        value.data.assign(data, data + size);
    }
    return zv::writeHive(base.hive, [&](zv::Hive& hive) -> LONG {
        zv::RegKey* k = hive.find(base.path);
        if (!k) return ERROR_KEY_DELETED;
        k->setValue(value);
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegDeleteValueA(HKEY key, LPCSTR name) {
    ResolvedKey base;
    if (LONG status = resolve(key, base); status != ERROR_SUCCESS) return status;
    if (!mayWrite(base.hive) || !hasAccess(base, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    return zv::writeHive(base.hive, [&](zv::Hive& hive) -> LONG {
        zv::RegKey* k = hive.find(base.path);
        if (!k) return ERROR_KEY_DELETED;
        return k->removeValue(name ? name : "") ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG WINAPI RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    ResolvedKey base;
    if (LONG status = resolve(key, base); status != ERROR_SUCCESS) return status;
    if (!subKey || !*subKey) return ERROR_BADKEY;  // a predefined root or the key itself cannot go
    if (!validSubKey(subKey)) return ERROR_BAD_PATHNAME;
    if (!mayWrite(base.hive)) return ERROR_ACCESS_DENIED;
    std::string path = join(base.path, subKey);
    bool nt = ntFlavour();
    return zv::writeHive(base.hive, [&](zv::Hive& hive) -> LONG {
        if (!base.path.empty() && !hive.find(base.path)) return ERROR_KEY_DELETED;
        zv::RegKey* k = hive.find(path);
        if (!k) return ERROR_FILE_NOT_FOUND;
        if (nt && k->childCount() > 0) return ERROR_ACCESS_DENIED;  // NT deletes leaf keys only
        hive.remove(path);
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR className,
                          LPDWORD classSize, PFILETIME lastWrite) {
    if (!name || !nameSize || reserved) return ERROR_INVALID_PARAMETER;
    ResolvedKey base;
    if (LONG status = resolve(key, base); status != ERROR_SUCCESS) return status;
    if (!hasAccess(base, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    return zv::readHive(base.hive, [&](const zv::Hive& hive) -> LONG {
        const zv::RegKey* k = hive.find(base.path);
        if (!k) return ERROR_KEY_DELETED;
        auto children = k->children();
        if (index >= children.size()) return ERROR_NO_MORE_ITEMS;
        const std::string& child = children[index]->name();
        if (child.size() + 1 > *nameSize) return ERROR_MORE_DATA;
        std::memcpy(name, child.c_str(), child.size() + 1);
        *nameSize = static_cast<DWORD>(child.size());
        if (className && classSize && *classSize > 0) className[0] = 0;
        if (classSize) *classSize = 0;
        if (lastWrite) *lastWrite = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
    DWORD size = nameSize;
    return RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
}

LONG WINAPI RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type,
                          LPBYTE data, LPDWORD dataSize) {
    if (!name || !nameSize || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    ResolvedKey base;
    if (LONG status = resolve(key, base); status != ERROR_SUCCESS) return status;
    if (!hasAccess(base, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    return zv::readHive(base.hive, [&](const zv::Hive& hive) -> LONG {
        const zv::RegKey* k = hive.find(base.path);
        if (!k) return ERROR_KEY_DELETED;
        if (index >= k->values().size()) return ERROR_NO_MORE_ITEMS;
        const zv::RegValue& v = k->values()[index];
        if (v.name.size() + 1 > *nameSize) return ERROR_MORE_DATA;
        DWORD needed = static_cast<DWORD>(v.data.size());
        if (data && *dataSize < needed) {
            *dataSize = needed;
            return ERROR_MORE_DATA;
        }
        std::memcpy(name, v.name.c_str(), v.name.size() + 1);
        *nameSize = static_cast<DWORD>(v.name.size());
        if (type) *type = v.type;
        if (data && needed) std::memcpy(data, v.data.data(), needed);
        if (dataSize) *dataSize = needed;
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegQueryInfoKeyA(HKEY key, LPSTR className, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                             LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                             LPDWORD maxValueLen, LPDWORD securityDescriptor, PFILETIME lastWrite) {
    if (reserved) return ERROR_INVALID_PARAMETER;
    ResolvedKey base;
    if (LONG status = resolve(key, base); status != ERROR_SUCCESS) return status;
    if (!hasAccess(base, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    return zv::readHive(base.hive, [&](const zv::Hive& hive) -> LONG {
        const zv::RegKey* k = hive.find(base.path);
        if (!k) return ERROR_KEY_DELETED;
        DWORD longestKey = 0, longestName = 0, longestData = 0;
        for (const zv::RegKey* child : k->children())
            longestKey = std::max<DWORD>(longestKey, static_cast<DWORD>(child->name().size()));
        for (const auto& v : k->values()) {
            longestName = std::max<DWORD>(longestName, static_cast<DWORD>(v.name.size()));
            longestData = std::max<DWORD>(longestData, static_cast<DWORD>(v.data.size()));
        }
        if (className && classSize && *classSize > 0) className[0] = 0;
        if (classSize) *classSize = 0;
        if (subKeys) *subKeys = static_cast<DWORD>(k->childCount());
        if (maxSubKeyLen) *maxSubKeyLen = longestKey;
        if (maxClassLen) *maxClassLen = 0;
        if (values) *values = static_cast<DWORD>(k->values().size());
        if (maxValueNameLen) *maxValueNameLen = longestName;
        if (maxValueLen) *maxValueLen = longestData;
        if (securityDescriptor) *securityDescriptor = 0;
        if (lastWrite) *lastWrite = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegFlushKey(HKEY key) {
    ResolvedKey base;
    return resolve(key, base);  // every write is already on disk
}
