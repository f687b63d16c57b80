// Finding the chosen modem model on a serial port: its speed (19200, 9600 or 38400; a modem found
// at another speed is switched to 19200) and whether it accepts PPP in CDPD mode. Runs on the
// wizard's CDPD command group, reports its steps through the sinks and always closes the port.
#pragma once

#include "modemlink/cdpd_commands.h"
#include "modemlink/modem_type.h"
#include "modemlink/progress_sink.h"

// Sends "ATI3" and compares the model line with the model's expected text (case-sensitive, over
// the length of the expected text). 1 on a match and when the reply holds no line at all; 0 on
// a mismatch and for a type outside 1 to 8.
int identifyModel(MdmAtCmd& channel, MODEM_TYPE type);

// Checks the one named port. 1 when the model answers there; else 11452 (cannot open),
// 11453 (no answer at any speed), 11454 (another model answers), 11455 (CDPD mode refused).
// outBaud is written only when the modem was switched to 19200; outPppCapable receives whether
// register 45 accepted 4, and is not written for KT45.
int checkModemOnPort(CdpdCommandGroup& group, ProgressSink* progress, StatusSink* status, const char* portName,
                     MODEM_TYPE type, DWORD& outBaud, BYTE& outPppCapable, bool trace);

// Searches COM1 to COM19. 1 with the port's name ("COM3") copied into outPort, which must hold
// kPortNameSize bytes (a smaller buffer receives the name cut to fit); else 11466 with outPort
// emptied. The out values as for checkModemOnPort.
int autoDetectModem(CdpdCommandGroup& group, ProgressSink* progress, StatusSink* status, char* outPort,
                    int outPortSize, MODEM_TYPE type, DWORD& outBaud, BYTE& outPppCapable);

// What the status line says after a search found nothing, in place of a port name.
inline constexpr const char kNoPortFound[] = "any com port";
