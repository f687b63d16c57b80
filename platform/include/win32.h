// The suite's Win32-shaped platform: the subset of the Windows API its programs use,
// implemented on POSIX. Programs include this header and nothing of the host system.
#pragma once

#include "win32_types.h"
#include "win32_errors.h"
#include "win32_system.h"
#include "win32_files.h"
#include "win32_registry.h"
#include "win32_process.h"
#include "win32_comm.h"
#if __has_include("win32_window.h")
#include "win32_window.h"
#endif
#if __has_include("win32_net.h")
#include "win32_net.h"
#endif
#if __has_include("win32_ras.h")
#include "win32_ras.h"
#endif
#if __has_include("win32_shell.h")
#include "win32_shell.h"
#endif
