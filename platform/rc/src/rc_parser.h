// Parses the tokens of a preprocessed resource script into its resources.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "rc_model.h"
#include "rc_source.h"

namespace zv::rcc {

// Image files are read relative to `baseDir`. Throws SourceError with "file:line: message".
Script parseScript(const std::vector<Token>& tokens, const std::map<std::string, std::string>& defines,
                   const std::filesystem::path& baseDir);

}  // namespace zv::rcc
