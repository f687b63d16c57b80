// Opening sequences of the Toolkit and the CSC monitor. On failure the port is left open for the
// caller to close, as every caller closes its channel at the end of its sequence.
#pragma once

#include "modemlink/mdm_at_cmd.h"

// Opens at the rate, sends the escape (2000 ms) and returns the result of "AT" (15000 ms).
int monitorOpen(MdmAtCmd& channel, const char* portName, bool trace, DWORD baudRate);
// Toolkit: opens at 19200 without trace, escape (3000 ms), "AT" (15000 ms, must succeed), then
// echo off with verbose results (result not looked at), with 200 ms pauses.
int toolkitOpenInit(MdmAtCmd& channel, const char* portName);
