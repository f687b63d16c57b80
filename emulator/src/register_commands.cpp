// "AT+WS<n>?" reads register n and answers its value as a bare decimal number on its own line;
// "AT+WS<n>=<v>" writes it. Registers and accepted values:
//   45 link protocol 3 or 4 | 46 mode 1, 4, 7 (as the model has the mode) | 174 side 1..4
//   175 any 32-bit number   | 176 account 1..4 | 178 NAM 1..2 (CSC models) | 215 0..240 minutes
#include <cstdint>

#include "command_handlers.h"
#include "text_util.h"

namespace modemsim {

namespace {

struct Register {
    int number;
    int64_t min, max;
};

constexpr Register kRegisters[] = {
    {45, 3, 4}, {46, 1, 7}, {174, 1, 4}, {175, INT32_MIN, UINT32_MAX}, {176, 1, 4}, {178, 1, 2}, {215, 0, 240},
};

const Register* findRegister(int number) {
    for (const Register& r : kRegisters) {
        if (r.number == number) return &r;
    }
    return nullptr;
}

int64_t readRegister(const ModemSettings& s, int number) {
    switch (number) {
        case 45: return s.reg45;
        case 46: return s.reg46;
        case 174: return s.reg174;
        case 175: return s.reg175;
        case 176: return s.reg176;
        case 178: return s.reg178;
        default: return s.reg215;
    }
}

bool writeRegister(CommandContext& c, int number, int64_t value) {
    ModemSettings& s = c.settings;
    switch (number) {
        case 45: s.reg45 = static_cast<int>(value); return true;
        case 46:
            if (!modeAvailable(c.model, static_cast<int>(value))) return false;
            s.reg46 = static_cast<int>(value);
            c.radio.setCscActive(value == kModeCsc, c.now);
            return true;
        case 174: s.reg174 = static_cast<int>(value); return true;
        case 175: s.reg175 = value; return true;
        case 176: s.reg176 = static_cast<int>(value); return true;
        case 178:
            if (!c.model.csc) return false;
            s.reg178 = static_cast<int>(value);
            return true;
        default: s.reg215 = static_cast<int>(value); return true;
    }
}

}  // namespace

Step registerCommand(const AtCommand& command, CommandContext& c, Outcome& outcome) {
    const auto number = parseInteger(std::string_view(command.name).substr(3), 0, 9999);
    const Register* reg = number && command.name[3] != '+' && command.name[3] != '-' ? findRegister(*number) : nullptr;
    if (!reg) return Step::Fail;
    if (command.op == AtOp::Query) {
        outcome.info.push_back({std::to_string(readRegister(c.settings, reg->number))});
        return Step::Continue;
    }
    if (command.op != AtOp::Set) return Step::Fail;
    const auto value = parseInteger(command.arg, reg->min, reg->max);
    if (!value || !writeRegister(c, reg->number, *value)) return Step::Fail;
    return Step::Continue;
}

}  // namespace modemsim
