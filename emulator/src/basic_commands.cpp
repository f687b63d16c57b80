// Basic commands: E V Q (echo, result form, quiet), H (hang up), Z (back to the stored profile),
// &F (factory line settings), &W (store the profile), O (back to the call), D (dial), and the
// speaker and line-control commands a dialler may send (L M X &C &D &K), accepted and ignored.
#include "command_handlers.h"

namespace modemsim {

namespace {

// A switch like E0/E1: no digits means 0.
bool onOff(const std::string& arg, bool& value) {
    if (arg.empty() || arg == "0") value = false;
    else if (arg == "1") value = true;
    else return false;
    return true;
}

bool zeroOnly(const std::string& arg) { return arg.empty() || arg == "0"; }

Step dial(const AtCommand& command, CommandContext& c, Outcome& outcome) {
    if (c.session.callUp) return Step::Fail;
    std::string number = command.arg;
    if (!number.empty() && (number[0] == 'T' || number[0] == 't' || number[0] == 'P' || number[0] == 'p'))
        number.erase(0, 1);
    if (c.settings.reg46 == kModeCsc && !c.radio.inService(c.now)) {
        outcome.result = ResultCode::NoCarrier;  // no cellular service to place the call on
        return Step::EndLine;
    }
    outcome.dial = number;
    outcome.result = ResultCode::None;
    return Step::EndLine;
}

}  // namespace

Step basicCommand(const AtCommand& command, CommandContext& c, Outcome& outcome) {
    const std::string& name = command.name;
    const std::string& arg = command.arg;
    Session& s = c.session;
    if (name == "E") return onOff(arg, s.echo) ? Step::Continue : Step::Fail;
    if (name == "Q") return onOff(arg, s.quiet) ? Step::Continue : Step::Fail;
    if (name == "V") return onOff(arg, s.verbose) ? Step::Continue : Step::Fail;
    if (name == "H") {
        if (!zeroOnly(arg)) return Step::Fail;
        outcome.hangUp = s.callUp;
        return Step::Continue;
    }
    if (name == "Z") {
        if (!zeroOnly(arg)) return Step::Fail;
        s.echo = c.settings.profileEcho;
        s.verbose = c.settings.profileVerbose;
        s.quiet = c.settings.profileQuiet;
        outcome.hangUp = s.callUp;
        return Step::Continue;
    }
    if (name == "&F") {
        if (!zeroOnly(arg)) return Step::Fail;
        s.echo = true;
        s.verbose = true;
        s.quiet = false;
        return Step::Continue;
    }
    if (name == "&W") {
        if (!zeroOnly(arg)) return Step::Fail;
        c.settings.profileEcho = s.echo;
        c.settings.profileVerbose = s.verbose;
        c.settings.profileQuiet = s.quiet;
        return Step::Continue;
    }
    if (name == "O") {
        if (!zeroOnly(arg) || !s.callUp) return Step::Fail;
        outcome.goOnline = true;
        outcome.result = ResultCode::Connect;
        return Step::EndLine;
    }
    if (name == "D") return dial(command, c, outcome);
    if (name == "L" || name == "M" || name == "X" || name == "&C" || name == "&D" || name == "&K")
        return arg.size() <= 1 ? Step::Continue : Step::Fail;
    return Step::Fail;  // S registers and everything else this modem does not have
}

}  // namespace modemsim
