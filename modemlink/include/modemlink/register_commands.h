// Mode registers and the escape sequence: the commands every sequence is built from.
#pragma once

#include "modemlink/mdm_at_cmd.h"

// "AT+WS%d?": the register's value from the start of the reply; 1 when the command fails (the
// callers take 1 as a valid default: NEI index 1, side preference 1).
int queryRegister(MdmAtCmd& channel, int reg);
// "AT+WS%d=%d": the result of the command.
int setRegister(MdmAtCmd& channel, int reg, int value);
// Register 46: CDPD (4), circuit-switched (7), wireline (1).
int setCdpdMode(MdmAtCmd& channel);
int setCscMode(MdmAtCmd& channel);
int setWirelineMode(MdmAtCmd& channel);
// The escape sequence C0 "+++" C0, sent as a command whose result nobody looks at.
void sendEscape(MdmAtCmd& channel, DWORD timeoutMs);
