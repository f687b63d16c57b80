#include "regutil.h"

#include <cstring>

namespace {
constexpr REGSAM kReadWrite = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;

bool openOrCreate(HKEY root, const char* subKey, REGSAM access, HKEY* key, bool create) {
    if (!key) return false;
    *key = nullptr;
    LONG status = create ? RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, key,
                                           nullptr)
                         : RegOpenKeyExA(root, subKey, 0, access, key);
    if (status != ERROR_SUCCESS) *key = nullptr;
    return status == ERROR_SUCCESS;
}
}  // namespace

bool regutil::OpenKey(HKEY root, const char* subKey, HKEY* key, bool create) {
    return openOrCreate(root, subKey, kReadWrite, key, create);
}

bool regutil::OpenKeyRead(HKEY root, const char* subKey, HKEY* key, bool create) {
    return openOrCreate(root, subKey, KEY_READ, key, create);
}

bool regutil::CloseKey(HKEY key) { return key && RegCloseKey(key) == ERROR_SUCCESS; }

bool regutil::QueryValue(HKEY key, const char* name, void* data, DWORD* size) {
    return RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(data), size) == ERROR_SUCCESS;
}

bool regutil::QueryString(HKEY key, const char* name, char* text, DWORD size) {
    if (!text || size == 0) return false;
    char buffer[1024];
    DWORD read = size < sizeof buffer ? size : sizeof buffer;
    if (!QueryValue(key, name, buffer, &read)) return false;
    if (read == 0) {
        text[0] = '\0';
        return true;
    }
    if (buffer[read - 1] != '\0') {
        if (read >= size) return false;  // no room for the terminator the value lacks
        buffer[read] = '\0';
        ++read;
    }
    std::memcpy(text, buffer, read);
    return true;
}

bool regutil::SetStringValue(HKEY key, const char* name, const char* text, DWORD bytes) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes) == ERROR_SUCCESS;
}

bool regutil::SetDwordValue(HKEY key, const char* name, DWORD value) {
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

bool regutil::SetBinaryValue(HKEY key, const char* name, const void* data, DWORD bytes) {
    return RegSetValueExA(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), bytes) == ERROR_SUCCESS;
}

bool regutil::DeleteValue(HKEY key, const char* name) { return RegDeleteValueA(key, name) == ERROR_SUCCESS; }

bool regutil::DeleteKey(HKEY root, const char* subKey) { return RegDeleteKeyA(root, subKey) == ERROR_SUCCESS; }

void regutil::GetValueBufferSize(HKEY key, int* count, int* size) {
    DWORD values = 0, longestName = 0, longestData = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, &longestName,
                         &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
        if (count) *count = -1;
        if (size) *size = 0;
        return;
    }
    if (count) *count = static_cast<int>(values);
    if (size) *size = static_cast<int>((longestName > longestData ? longestName : longestData) + 1);
}

int regutil::GetSubKeyCount(HKEY key) {
    DWORD subKeys = 0;
    if (RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return -1;
    return static_cast<int>(subKeys);
}

bool regutil::EnumSubKey(HKEY key, DWORD index, char* name, DWORD* size) {
    return RegEnumKeyExA(key, index, name, size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}
