// Account data:
//   "AT+WPNAM?"            PHONE,SID,SIDE of the NAM selected by register 178 (CSC models)
//   "AT+WPNAM=P,S,D"       writes that NAM: phone 1..19 characters of digits, blanks, hyphens;
//                          system ID 0..65535; side 0..4
//   "AT+WPNEI?"            the dotted NEI of the account in register 176 (CDPD models)
//   "AT+WPNEI=a.b.c.d"     asks "Change NEI of account N to a.b.c.d (y/n)?" and writes the
//                          address when the next key is 'y' (handled by the line engine)
//   "AT+WPSPNI?"           the SPNI list "n,n,n,n" with no line break before it, so the reply
//                          begins with the first number; only OK when there is no list
//   "AT+WPSPNI=n[,n...]"   one to four SPNIs 0..65535; "AT+WPSPNI=" clears the list
#include "command_handlers.h"
#include "nei_text.h"
#include "text_util.h"

namespace modemsim {

namespace {

bool validPhone(std::string_view phone) {
    if (phone.empty() || phone.size() > 19) return false;
    bool digit = false;
    for (const char ch : phone) {
        if (ch >= '0' && ch <= '9') digit = true;
        else if (ch != ' ' && ch != '-') return false;
    }
    return digit;
}

}  // namespace

Step namCommand(const AtCommand& command, CommandContext& c, Outcome& outcome) {
    if (!c.model.csc) return Step::Fail;
    NamSettings& nam = c.settings.nams[c.settings.reg178 == 2 ? 1 : 0];
    if (command.op == AtOp::Query) {
        outcome.info.push_back({nam.phone + "," + std::to_string(nam.systemId) + "," + std::to_string(nam.side)});
        return Step::Continue;
    }
    if (command.op != AtOp::Set) return Step::Fail;
    const auto fields = split(command.arg, ',');
    if (fields.size() != 3) return Step::Fail;
    const std::string_view phone = trim(fields[0]);
    const auto systemId = parseInteger(trim(fields[1]), 0, 65535);
    const auto side = parseInteger(trim(fields[2]), 0, 4);
    if (!validPhone(phone) || !systemId || !side) return Step::Fail;
    nam.phone = std::string(phone);
    nam.systemId = static_cast<int>(*systemId);
    nam.side = static_cast<int>(*side);
    return Step::Continue;
}

Step neiCommand(const AtCommand& command, CommandContext& c, Outcome& outcome) {
    if (!c.model.cdpd) return Step::Fail;
    const int account = c.settings.reg176;
    if (command.op == AtOp::Query) {
        outcome.info.push_back({formatNei(c.settings.neis[account - 1])});
        return Step::Continue;
    }
    if (command.op != AtOp::Set) return Step::Fail;
    const auto address = parseNei(trim(command.arg));
    if (!address) return Step::Fail;
    outcome.neiConfirm = NeiChange{account, *address};
    outcome.prompt = "Change NEI of account " + std::to_string(account) + " to " + formatNei(*address) + " (y/n)?";
    outcome.result = ResultCode::None;
    return Step::EndLine;
}

Step spniCommand(const AtCommand& command, CommandContext& c, Outcome& outcome) {
    if (!c.model.cdpd) return Step::Fail;
    std::vector<int>& list = c.settings.spni;
    if (command.op == AtOp::Query) {
        if (list.empty()) return Step::Continue;
        std::string text;
        for (size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + std::to_string(list[i]);
        outcome.info.push_back({text, true});
        return Step::Continue;
    }
    if (command.op != AtOp::Set) return Step::Fail;
    std::vector<int> values;
    if (!trim(command.arg).empty()) {
        for (const std::string_view piece : split(command.arg, ',')) {
            const auto value = parseInteger(trim(piece), 0, 65535);
            if (!value) return Step::Fail;
            values.push_back(static_cast<int>(*value));
        }
    }
    if (values.size() > 4) return Step::Fail;
    list = values;
    return Step::Continue;
}

}  // namespace modemsim
