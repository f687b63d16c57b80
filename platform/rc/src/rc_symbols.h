// The constants a resource script may name without defining them: window, dialog and control
// styles, dialog ids, virtual keys and the common controls' class names. Their values come
// from the platform's own headers.
#pragma once

#include <optional>
#include <string>

namespace zv::rcc {

std::optional<long long> builtinNumber(const std::string& name);
std::optional<std::string> builtinText(const std::string& name);

}  // namespace zv::rcc
