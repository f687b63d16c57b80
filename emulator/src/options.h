// The emulator's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace modemsim {

struct Options {
    bool help = false;
    std::optional<std::string> root;
    std::string port;   // "COM3", upper case
    int portNumber = 0;  // 3
    std::optional<std::string> model;
    std::optional<std::vector<int>> speeds;
    std::optional<std::string> statePath;
    std::optional<std::string> scenarioPath;
    std::optional<std::string> transcriptPath;
};

// Parses the arguments after the program name. Options may come in any order, as "--name value"
// or "--name=value". On failure returns false with a message in error.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

std::string usageText();

}  // namespace modemsim
