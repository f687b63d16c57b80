// Helpers of the library's tests: the maker's files in a temporary root, and registry reads and
// writes through the Win32 API.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "win32.h"

namespace zvtest {

// The source tree's data/ folder (ZV_SOURCE_DIR/data).
std::filesystem::path dataDir();
// Host path of a Windows path of the current root.
std::filesystem::path hostPath(const std::string& windowsPath);
// Copies a file of data/ (or `text`) into the Windows INF folder of the current root.
void installInf(const std::string& name);
void writeInf(const std::string& name, const std::string& text);
// Writes a whole file at a Windows path (directories created).
void writeWindowsFile(const std::string& windowsPath, const std::string& text);
std::string readWindowsFile(const std::string& windowsPath);
bool windowsFileExists(const std::string& windowsPath);

// Registry (HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER).
bool keyExists(HKEY root, const std::string& path);
std::optional<std::string> readString(HKEY root, const std::string& path, const std::string& name);
std::optional<std::vector<uint8_t>> readBinary(HKEY root, const std::string& path, const std::string& name);
std::optional<DWORD> readDword(HKEY root, const std::string& path, const std::string& name);
std::optional<DWORD> valueType(HKEY root, const std::string& path, const std::string& name);
// Names of a key's values, in order.
std::vector<std::string> valueNames(HKEY root, const std::string& path);
std::vector<std::string> subKeyNames(HKEY root, const std::string& path);
void createKey(HKEY root, const std::string& path);
void writeString(HKEY root, const std::string& path, const std::string& name, const std::string& text);
void writeDword(HKEY root, const std::string& path, const std::string& name, DWORD value);
void writeBinary(HKEY root, const std::string& path, const std::string& name, const std::vector<uint8_t>& data);
void deleteValue(HKEY root, const std::string& path, const std::string& name);

std::vector<uint8_t> bytes(std::initializer_list<int> values);

// Changes the current root's system.conf (e.g. the language) and reopens the root.
void setLanguage(uint16_t languageId);
void setAdmin(bool admin);

}  // namespace zvtest
