// Execution of parsed AT commands against the modem's settings. One function per command
// family; executeLine runs the commands of one line in order and stops at the first failure,
// which turns the line's answer into ERROR (what earlier commands changed stays changed).
#pragma once

#include <vector>

#include "at_parser.h"
#include "clock.h"
#include "modem_settings.h"
#include "models.h"
#include "outcome.h"
#include "radio.h"
#include "session.h"

namespace modemsim {

struct CommandContext {
    const ModelInfo& model;
    ModemSettings& settings;
    Session& session;
    Radio& radio;
    const std::vector<int>& configuredSpeeds;
    Millis now;
};

enum class Step {
    Continue,  // go on with the next command of the line
    Fail,      // the line answers ERROR
    EndLine,   // the rest of the line is not looked at (dial, online)
};

Outcome executeLine(const std::vector<AtCommand>& commands, CommandContext& context);

// Families (basic_commands.cpp, register_commands.cpp, identity_commands.cpp,
// account_commands.cpp, radio_commands.cpp, rate_commands.cpp).
Step basicCommand(const AtCommand& command, CommandContext& context, Outcome& outcome);
Step registerCommand(const AtCommand& command, CommandContext& context, Outcome& outcome);
Step identityCommand(const AtCommand& command, CommandContext& context, Outcome& outcome);
Step namCommand(const AtCommand& command, CommandContext& context, Outcome& outcome);
Step neiCommand(const AtCommand& command, CommandContext& context, Outcome& outcome);
Step spniCommand(const AtCommand& command, CommandContext& context, Outcome& outcome);
Step rssiCommand(const AtCommand& command, CommandContext& context, Outcome& outcome);
Step rateCommand(const AtCommand& command, CommandContext& context, Outcome& outcome);

}  // namespace modemsim
