// The directory of the running program file, for paths next to it.
#pragma once

#include "win32_types.h"

// Writes the module's directory with its trailing backslash ("Z:\opt\zaverav\bin\") and returns
// the bytes written including the terminator. Returns 0, leaving the buffer untouched, when the
// module's path cannot be had (or is longer than MAX_PATH) or the directory does not fit.
DWORD getProgramDirectory(HMODULE module, char* buffer, DWORD size);
