// "AT+IPR=<rate>": from the next command on, the modem uses only that speed (0: back to the
// configured speeds); the OK still goes out at the old speed. "AT+IPR?" answers "+IPR: <rate>"
// (0 for the configured speeds), "AT+IPR=?" the rates it can be set to.
#include "command_handlers.h"
#include "text_util.h"

namespace modemsim {

namespace {
constexpr int kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
}

Step rateCommand(const AtCommand& command, CommandContext& c, Outcome& outcome) {
    switch (command.op) {
        case AtOp::Query:
            outcome.info.push_back({"+IPR: " + std::to_string(c.session.fixedRate.value_or(0))});
            return Step::Continue;
        case AtOp::Test: {
            std::string text = "+IPR: (0";
            for (const int rate : kRates) text += "," + std::to_string(rate);
            outcome.info.push_back({text + ")"});
            return Step::Continue;
        }
        case AtOp::Set: {
            const auto rate = parseInteger(trim(command.arg), 0, 1'000'000);
            if (!rate) return Step::Fail;
            if (*rate == 0) {
                c.session.fixedRate.reset();
                return Step::Continue;
            }
            for (const int known : kRates) {
                if (known == *rate) {
                    c.session.fixedRate = known;
                    return Step::Continue;
                }
            }
            return Step::Fail;
        }
        case AtOp::Action: return Step::Fail;
    }
    return Step::Fail;
}

}  // namespace modemsim
