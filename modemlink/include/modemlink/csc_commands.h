// Circuit-switched sequences: ESN, NAMs, signal strength and the test call. Each runs to the end
// on the calling thread and holds the channel throughout. Where the wizard's build does more than
// the others (an "AT" first, no echo skipping), the channel's build decides.
#pragma once

#include <string>

#include "modemlink/mdm_at_cmd.h"
#include "modemlink/nam_record.h"
#include "modemlink/progress_sink.h"

// Wizard: opens at 19200 and switches to CDPD mode; 0 when either fails (after a refused mode
// switch the port stays open for the caller to close).
int cscOpen(MdmAtCmd& channel, const char* portName, bool trace);
// Closes the channel; 1.
int cscClose(MdmAtCmd& channel);
// Circuit-switched mode with echo off and verbose results (the wizard's build sends "AT" first).
int prepareCsc(MdmAtCmd& channel);
// Switches to circuit-switched mode and reads the ESN into the record (and into lastReadEsn).
int readEsn(MdmAtCmd& channel, NamRecord& record);
// The ESN the last successful readEsn of this process read ("" before any); safe to call from
// another thread than the one reading.
std::string lastReadEsn();
// Wizard: ESN and NAM 1, phone number normalised; progress 90 and 95.
int readNam(MdmAtCmd& channel, NamRecord& record, ProgressSink* progress);
// Wizard: NAM 1 written after prepareCsc.
int writeNam(MdmAtCmd& channel, const NamRecord& record);
// Toolkit: ESN, the active NAM (register 178) and both NAMs; progress 35, 40, 50.
int readNams(MdmAtCmd& channel, NamRecord& record, ProgressSink* progress);
// Toolkit: both NAMs written, the active NAM selected again; progress 70, 85, 95.
int writeNams(MdmAtCmd& channel, const NamRecord& record, ProgressSink* progress);
// CSC monitor: NAM 1 as three texts of at most 20 characters; 0 when a command fails or a field
// is missing (the texts are then left as they were).
int readNamText(MdmAtCmd& channel, std::string& phone, std::string& systemId, std::string& side);
// Signal (dBm), radio state, service indicator, channel; missing fields keep their old values.
int readRssi(MdmAtCmd& channel, int& signal, int& state, int& service, int& channelNumber);
// Wizard's test call: dials, waits up to 8 s for 16 reply bytes and hangs up. True when the
// write worked and either fewer than 16 bytes came or the reply begins with "CONNECT".
bool dialNumber(MdmAtCmd& channel, const char* number);
