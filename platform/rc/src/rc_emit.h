// Writes the C++ source that holds a script's resources as zv::rc tables and registers them.
#pragma once

#include <string>

#include "rc_model.h"

namespace zv::rcc {

std::string emitModule(const Script& script, const std::string& moduleName, const std::string& sourceName);

}  // namespace zv::rcc
