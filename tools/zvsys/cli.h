// Small helpers shared by zvsys's commands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zv/hive_store.h"

namespace zvsys {

// Exit codes.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

int usageError(const std::string& message);
int failure(const std::string& message);

// Takes "--name VALUE" or "--name=VALUE" out of args; nullopt when absent. A flag without its
// value sets `missingValue`.
std::optional<std::string> takeOption(std::vector<std::string>& args, const std::string& name, bool& missingValue);
bool takeFlag(std::vector<std::string>& args, const std::string& name);

// "HKEY_LOCAL_MACHINE\A\B", "HKLM\A\B", "HKCU", ... -> hive and path.
bool parseKeyName(const std::string& text, zv::HiveId& hive, std::string& path);

// Fails with a message when the current root does not hold an installation.
bool requireRoot();

int runInit(std::vector<std::string> args);
int runReg(std::vector<std::string> args);
int runPort(std::vector<std::string> args);
int runReboot(std::vector<std::string> args);
int runWait(std::vector<std::string> args);
int runInfo(std::vector<std::string> args);

}  // namespace zvsys
