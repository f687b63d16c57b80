// How the programs of the suite recognise one another: window classes and titles, and what a
// starting program does when it finds another program of the suite running.
#pragma once

#include <string>

#include "win32_types.h"
#include "modemlink/modem_type.h"

enum class SuiteProgram { Zurazed, Toolkit, Zededar, Vedazad32 };

struct ProgramWindow {
    SuiteProgram program;
    const char* className;   // matched without regard to case
    int classStringId;       // 0: not in the program's string table
    // The fixed title; nullptr for the monitors, whose title is "<model> CDPD Zededar" or
    // "<model> CSC Zededar" (see windowTitleOf).
    const char* title;
    int titleStringId;
};

inline constexpr ProgramWindow kProgramWindows[] = {
    {SuiteProgram::Zurazed, "Zurazed", 11001, "Zurazed", 11002},
    {SuiteProgram::Toolkit, "Toolkit", 101, "Toolkit ", 102},   // the title ends in a blank
    {SuiteProgram::Zededar, "ZEDEDAR300", 0, nullptr, 0},
    {SuiteProgram::Vedazad32, "CSC application", 0, nullptr, 0},
};

const ProgramWindow& programWindowOf(SuiteProgram program);
// The main window title of a program; the monitors' titles name the model as titles show it.
std::string windowTitleOf(SuiteProgram program, MODEM_TYPE model);

enum class StartAction {
    BringToFrontAndExit,   // another copy of itself runs
    Refuse,                // the two may not run side by side
    AskToClose,            // the other monitor is asked to close; then wait closeWaitMs
};

struct StartRule {
    StartAction action;
    DWORD closeWaitMs;   // for AskToClose
};

// What `starting` does when `running` is found. The order of the checks and the messages belong
// to each program's own start-up.
StartRule startRuleOf(SuiteProgram starting, SuiteProgram running);
