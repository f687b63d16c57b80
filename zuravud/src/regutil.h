// All registry work of the library goes through this class. It has no state; each operation
// reports success as bool unless said otherwise.
#pragma once

#include "win32.h"

class regutil {
public:
    // Opens (or, when `create`, creates) `subKey` with read, create-subkey and set-value access.
    static bool OpenKey(HKEY root, const char* subKey, HKEY* key, bool create);
    // Opens (or creates) `subKey` with read access only.
    static bool OpenKeyRead(HKEY root, const char* subKey, HKEY* key, bool create);
    static bool CloseKey(HKEY key);
    // Reads a value into `data`; `size` is the buffer size in and the value's size out.
    static bool QueryValue(HKEY key, const char* name, void* data, DWORD* size);
    // Reads a string value into `text` of `size` bytes: false (and `text` unchanged) when the value
    // is missing, does not fit, or fills the buffer without a terminator.
    static bool QueryString(HKEY key, const char* name, char* text, DWORD size);
    static bool SetStringValue(HKEY key, const char* name, const char* text, DWORD bytes);
    static bool SetDwordValue(HKEY key, const char* name, DWORD value);
    static bool SetBinaryValue(HKEY key, const char* name, const void* data, DWORD bytes);
    static bool DeleteValue(HKEY key, const char* name);
    // Removes a key; on Windows 9x together with its subkeys.
    static bool DeleteKey(HKEY root, const char* subKey);
    // The number of values, and one more than the larger of the longest value name and the
    // longest value data (-1 and 0 on failure).
    static void GetValueBufferSize(HKEY key, int* count, int* size);
    static int GetSubKeyCount(HKEY key);  // -1 on failure
    // The name of the subkey at `index`; `size` is the buffer size in and the name's length out.
    static bool EnumSubKey(HKEY key, DWORD index, char* name, DWORD* size);
};
