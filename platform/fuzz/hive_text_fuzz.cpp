// Registry hive files are outside input: any bytes must parse or fail cleanly, and what parses
// must write out and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "zv/hive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    zv::Hive hive("HKEY_LOCAL_MACHINE");
    zv::ParseProblem problem;
    if (!zv::parseRegedit4(text, hive, problem)) return 0;
    std::string once = hive.toText();
    zv::Hive again("HKEY_LOCAL_MACHINE");
    if (!zv::parseRegedit4(once, again, problem) || again.toText() != once) std::abort();
    return 0;
}
