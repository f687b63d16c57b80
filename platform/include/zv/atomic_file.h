// Whole-file writes that a crash cannot tear: the text goes to a temporary file beside the
// target, is flushed to disk, and replaces the target with rename.
#pragma once

#include <filesystem>
#include <string>

namespace zv {

bool writeFileAtomically(const std::filesystem::path& path, const std::string& content, std::string& error);
bool readWholeFile(const std::filesystem::path& path, std::string& content, std::string& error);

}  // namespace zv
