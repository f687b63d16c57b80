#include <string_view>

#include "command_handlers.h"

namespace modemsim {

namespace {

using Handler = Step (*)(const AtCommand&, CommandContext&, Outcome&);

struct Entry {
    std::string_view name;
    Handler handler;
};

constexpr Entry kExtended[] = {
    {"+WVESN", identityCommand}, {"+WPEID", identityCommand}, {"+WPNAM", namCommand},
    {"+WPNEI", neiCommand},      {"+WPSPNI", spniCommand},    {"+WPRSSI", rssiCommand},
    {"+IPR", rateCommand},
};

Handler findHandler(const AtCommand& command) {
    if (command.name[0] != '+') return command.name == "I" ? identityCommand : basicCommand;
    if (command.name.size() > 3 && command.name.compare(0, 3, "+WS") == 0) return registerCommand;
    for (const Entry& entry : kExtended) {
        if (entry.name == command.name) return entry.handler;
    }
    return nullptr;
}

}  // namespace

Outcome executeLine(const std::vector<AtCommand>& commands, CommandContext& context) {
    Outcome outcome;
    for (const AtCommand& command : commands) {
        const Handler handler = findHandler(command);
        const Step step = handler ? handler(command, context, outcome) : Step::Fail;
        if (step == Step::Fail) {
            outcome.info.clear();
            outcome.prompt.clear();
            outcome.dial.reset();
            outcome.neiConfirm.reset();
            outcome.goOnline = false;
            outcome.result = ResultCode::Error;
            return outcome;
        }
        if (step == Step::EndLine) break;
    }
    return outcome;
}

}  // namespace modemsim
