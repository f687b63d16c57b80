// zvmodem's commands and their shared pieces.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modemlink/modem_type.h"
#include "report.h"

namespace zvmodem {

// Exit codes (documented in the help text).
constexpr int kOk = 0;
constexpr int kFailed = 1;          // the modem did not answer, refused a command or was not found
constexpr int kUsage = 2;           // bad command line, or a command the model has no service for
constexpr int kCannotOpen = 3;      // the port cannot be opened (absent, or held by another program)
constexpr int kWrongModel = 4;      // another model answers on the port
constexpr int kCdpdRefused = 5;     // the modem refuses CDPD mode

struct CommonOptions {
    bool json = false;
    bool quiet = false;   // no progress on standard error
};

int runDetect(std::vector<std::string> args, const CommonOptions& common);
int runRead(const std::string& what, std::vector<std::string> args, const CommonOptions& common);
int runSetNam(std::vector<std::string> args, const CommonOptions& common);
int runSetNei(std::vector<std::string> args, const CommonOptions& common);

// Shared helpers (arguments.cpp).
int usageError(const std::string& message);
// Takes "--name VALUE" or "--name=VALUE" out of args; nullopt when absent. A flag without its
// value sets `missingValue`.
std::optional<std::string> takeOption(std::vector<std::string>& args, const std::string& name, bool& missingValue);
bool takeFlag(std::vector<std::string>& args, const std::string& name);
// "COM1" to "COM255" in any case -> "COM3"; nullopt otherwise.
std::optional<std::string> portName(const std::string& text);
// A registry code of the model table ("RV60"), without regard to case.
std::optional<MODEM_TYPE> modelCode(const std::string& text);
// A decimal integer within [min, max].
std::optional<long> integerIn(const std::string& text, long min, long max);
// Fails with the usage message when arguments are left over.
bool noneLeft(const std::vector<std::string>& args, int& exitCode);

// A result id of the modem layer (11452 ...) as the exit code, with its message on standard
// error (and in the report).
int failWithMessage(int messageId, const std::string& port, const CommonOptions& common);
int failWith(const std::string& message, const CommonOptions& common);

}  // namespace zvmodem
