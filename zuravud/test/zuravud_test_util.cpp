#include "zuravud_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "zv/paths.h"
#include "zv/root.h"

namespace zvtest {

std::filesystem::path dataDir() {
    const char* source = std::getenv("ZV_SOURCE_DIR");
    return std::filesystem::path(source ? source : ZV_SOURCE_ROOT) / "data";
}

std::filesystem::path hostPath(const std::string& windowsPath) {
    DWORD error = 0;
    auto path = zv::toHostPath(windowsPath, error);
    if (!path) ADD_FAILURE() << "no host path for " << windowsPath;
    return path ? *path : std::filesystem::path();
}

static std::string infFolder() {
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    return std::string(windows) + "\\INF\\";
}

void installInf(const std::string& name) {
    std::ifstream in(dataDir() / name, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << (dataDir() / name);
    std::ostringstream text;
    text << in.rdbuf();
    writeInf(name, text.str());
}

void writeInf(const std::string& name, const std::string& text) { writeWindowsFile(infFolder() + name, text); }

void writeWindowsFile(const std::string& windowsPath, const std::string& text) {
    auto path = hostPath(windowsPath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string readWindowsFile(const std::string& windowsPath) {
    std::ifstream in(hostPath(windowsPath), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool windowsFileExists(const std::string& windowsPath) { return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool keyExists(HKEY root, const std::string& path) {
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

static std::optional<std::vector<uint8_t>> readRaw(HKEY root, const std::string& path, const std::string& name,
                                                   DWORD* type) {
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    std::vector<uint8_t> data(4096);
    DWORD size = static_cast<DWORD>(data.size());
    LONG status = RegQueryValueExA(key, name.c_str(), nullptr, type, data.data(), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::nullopt;
    data.resize(size);
    return data;
}

std::optional<std::string> readString(HKEY root, const std::string& path, const std::string& name) {
    DWORD type = 0;
    auto data = readRaw(root, path, name, &type);
    if (!data || type != REG_SZ) return std::nullopt;
    std::string text(data->begin(), data->end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

std::optional<std::vector<uint8_t>> readBinary(HKEY root, const std::string& path, const std::string& name) {
    DWORD type = 0;
    auto data = readRaw(root, path, name, &type);
    if (!data || type != REG_BINARY) return std::nullopt;
    return data;
}

std::optional<DWORD> readDword(HKEY root, const std::string& path, const std::string& name) {
    DWORD type = 0;
    auto data = readRaw(root, path, name, &type);
    if (!data || type != REG_DWORD || data->size() != 4) return std::nullopt;
    return static_cast<DWORD>((*data)[0] | (*data)[1] << 8 | (*data)[2] << 16 | static_cast<DWORD>((*data)[3]) << 24);
}

std::optional<DWORD> valueType(HKEY root, const std::string& path, const std::string& name) {
    DWORD type = 0;
    if (!readRaw(root, path, name, &type)) return std::nullopt;
    return type;
}

std::vector<std::string> valueNames(HKEY root, const std::string& path) {
    std::vector<std::string> names;
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD size = sizeof name;
        if (RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name);
    }
    RegCloseKey(key);
    return names;
}

std::vector<std::string> subKeyNames(HKEY root, const std::string& path) {
    std::vector<std::string> names;
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name);
    }
    RegCloseKey(key);
    return names;
}

static HKEY openForWriting(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << path;
    return key;
}

void createKey(HKEY root, const std::string& path) { RegCloseKey(openForWriting(root, path)); }

void writeString(HKEY root, const std::string& path, const std::string& name, const std::string& text) {
    HKEY key = openForWriting(root, path);
    EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void writeDword(HKEY root, const std::string& path, const std::string& name, DWORD value) {
    HKEY key = openForWriting(root, path);
    EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void writeBinary(HKEY root, const std::string& path, const std::string& name, const std::vector<uint8_t>& data) {
    HKEY key = openForWriting(root, path);
    EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void deleteValue(HKEY root, const std::string& path, const std::string& name) {
    HKEY key = openForWriting(root, path);
    RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
}

std::vector<uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

static void changeConfig(void (*change)(zv::SystemConfig&, uint16_t), uint16_t value) {
    zv::Root& root = zv::currentRoot();
    zv::SystemConfig config = root.config();
    change(config, value);
    std::string error;
    ASSERT_TRUE(root.saveConfig(config, error)) << error;
    std::filesystem::path dir = root.dir();
    zv::useRoot(dir);
}

void setLanguage(uint16_t languageId) {
    changeConfig([](zv::SystemConfig& c, uint16_t v) { c.languageId = v; }, languageId);
}

void setAdmin(bool admin) {
    changeConfig([](zv::SystemConfig& c, uint16_t v) { c.admin = v != 0; }, admin ? 1 : 0);
}

}  // namespace zvtest
