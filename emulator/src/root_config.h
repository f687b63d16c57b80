// The installation root and the part of its system.conf the emulator honours.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

// --root, else ZAVERAV_ROOT, else $XDG_DATA_HOME/zaverav, else $HOME/.local/share/zaverav.
// Empty or missing environment values count as unset.
std::string resolveRoot(const std::optional<std::string>& option, const char* zaveravRoot, const char* xdgDataHome,
                        const char* home);

// Reads "time_scale = F" from system.conf text ("key = value" lines, '#' comments). The scale
// stays 1 when the key is absent; a value that is not a positive number is an error.
bool parseTimeScale(std::string_view confText, double& scale, std::string& error);

// The same for a file; a missing file leaves the scale at 1.
bool readTimeScale(const std::string& path, double& scale, std::string& error);

}  // namespace modemsim
