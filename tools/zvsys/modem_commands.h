// `zvsys modem`: the system's own modem installer of NT 4 and Windows 2000, and a listing of the
// installed modems.
#pragma once

#include <string>
#include <vector>

// Arguments after "modem". Returns the exit code (0 success, 1 failure, 2 bad usage); messages go
// to standard error, results to standard output.
int runModemCommand(const std::vector<std::string>& args);
