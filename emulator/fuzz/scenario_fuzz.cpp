// Fuzzes the scenario parser and rule patterns with arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    modemsim::Scenario scenario;
    std::string error;
    if (modemsim::parseScenario(text, scenario, error)) {
        for (const modemsim::CommandRule& rule : scenario.rules) modemsim::patternMatches(rule.pattern, text);
    }
    return 0;
}
