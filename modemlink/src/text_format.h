// printf-style formatting into a std::string (no length limit; callers cut where a limit applies).
#pragma once

#include <string>

namespace mdm {

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace mdm
