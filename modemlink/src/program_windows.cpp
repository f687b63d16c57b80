#include "modemlink/program_windows.h"

namespace {

constexpr int index(SuiteProgram p) { return static_cast<int>(p); }

constexpr StartRule kFront{StartAction::BringToFrontAndExit, 0};
constexpr StartRule kRefuse{StartAction::Refuse, 0};
constexpr StartRule kCloseCsc{StartAction::AskToClose, 3000};    // zededar closes vedazad32
constexpr StartRule kCloseCdpd{StartAction::AskToClose, 1000};   // vedazad32 closes zededar

// [starting][running], in the order Zurazed, Toolkit, zededar, vedazad32.
constexpr StartRule kStartRules[4][4] = {
    {kFront, kRefuse, kRefuse, kRefuse},
    {kRefuse, kFront, kRefuse, kRefuse},
    {kRefuse, kRefuse, kFront, kCloseCsc},
    {kRefuse, kRefuse, kCloseCdpd, kFront},
};

}  // namespace

const ProgramWindow& programWindowOf(SuiteProgram program) { return kProgramWindows[index(program)]; }

std::string windowTitleOf(SuiteProgram program, MODEM_TYPE model) {
    switch (program) {
        case SuiteProgram::Zededar:
            return std::string(titleNameOf(model)) + " CDPD Zededar";
        case SuiteProgram::Vedazad32:
            return std::string(titleNameOf(model)) + " CSC Zededar";
        default:
            return programWindowOf(program).title;
    }
}

StartRule startRuleOf(SuiteProgram starting, SuiteProgram running) {
    return kStartRules[index(starting)][index(running)];
}
