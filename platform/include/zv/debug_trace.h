// The debug trace: what OutputDebugStringA writes, and the layer's own notes (why an ICMP echo
// failed, a shell request, a corrupt hive). Goes to the file named by ZAVERAV_DEBUG_LOG, if any.
#pragma once

#include <string>

namespace zv {

void debugTrace(const std::string& line);

}  // namespace zv
