// A second program of the root for the whole-system tests: the RAS commands of zvsys
// (ras list|dial ENTRY|hangup ENTRY), run in a process of their own.
#include <string>
#include <vector>

#include "ras_commands.h"

int main(int argc, char** argv) { return runRasCommand(std::vector<std::string>(argv + 1, argv + argc)); }
