// Parsers of the scenario's statement families, called by parseScenario (scenario_parser.cpp).
#pragma once

#include <string>
#include <string_view>

#include "scenario.h"
#include "scenario_statement.h"

namespace modemsim {

// "radio ..." after the keyword.
bool parseRadioStatement(Scenario& scenario, StatementParser& p);

// A whole "udp ..." line (keyword included); rules carry their line number.
bool parseLinkStatement(std::string_view line, int lineNumber, Scenario& scenario, std::string& error);

}  // namespace modemsim
