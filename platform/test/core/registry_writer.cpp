// Test probe: writes values through the registry API in the root given by ZAVERAV_ROOT.
//   registry_writer PREFIX COUNT      sets "PREFIX0".."PREFIX<COUNT-1>" under HKCU\Software\Probe
//   registry_writer --forever PREFIX  rewrites "PREFIX" with a growing counter until killed
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win32.h"

namespace {

bool setValue(HKEY key, const std::string& name, DWORD number) {
    return RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number) ==
           ERROR_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    bool forever = argc == 3 && std::strcmp(argv[1], "--forever") == 0;
    if (argc != 3) {
        std::fprintf(stderr, "usage: registry_writer PREFIX COUNT | --forever PREFIX\n");
        return 2;
    }
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Probe", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return 1;
    if (forever) {
        // Values of growing size make every write change the hive's length.
        for (DWORD i = 0;; ++i) {
            std::string text(1 + i % 200, 'x');
            RegSetValueExA(key, argv[2], 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>(text.size() + 1));
            setValue(key, std::string(argv[2]) + "Count", i);
        }
    }
    int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        if (!setValue(key, argv[1] + std::to_string(i), static_cast<DWORD>(i))) return 1;
    }
    RegCloseKey(key);
    return 0;
}
