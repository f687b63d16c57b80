// zvsys ras list|dial ENTRY|hangup ENTRY: the root's dial-up connections, through the RAS functions.
#pragma once

#include <string>
#include <vector>

// `args` are the words after "ras". Exit status 0 success, 1 failure, 2 bad usage.
int runRasCommand(const std::vector<std::string>& args);
