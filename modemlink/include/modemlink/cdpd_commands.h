// The wizard's CDPD sequences: EID, NEI and side preference read and written over the CDPD
// channel. The results are 1 or the id of the message the wizard shows (11452 the port cannot be
// opened, 11455 the modem refuses CDPD mode). Every sequence ends with the port closed.
#pragma once

#include "modemlink/cdpd_account.h"
#include "modemlink/mdm_at_cmd.h"
#include "modemlink/modem_constants.h"
#include "modemlink/progress_sink.h"

// The CDPD command group: its channel and the rate at which its sequences open the port.
// Detection writes the rate while it probes; the wizard then sets it from what detection found.
struct CdpdCommandGroup {
    explicit CdpdCommandGroup(ChannelBuild build = ChannelBuild::Zurazed) : channel(build) {}
    MdmAtCmd channel;
    DWORD baudRate = mdm::kBaud19200;
};

void setCdpdBaudRate(CdpdCommandGroup& group, DWORD rate);

// Opens, switches to CDPD mode, sets the link protocol (register 45: 4 with PPP, else 3), reads
// the EID and the active NEI index (register 176). Progress 45 to 70. The port stays open.
int openCdpd(CdpdCommandGroup& group, CdpdAccount& account, ProgressSink* progress, const char* portName,
             bool trace, bool ppp);
// openCdpd without progress, EID and NEI index.
int prepareCdpd(CdpdCommandGroup& group, const CdpdAccount& account, const char* portName, bool trace, bool ppp);
// openCdpd, then the active account's NEI and the side preference (register 174); progress to 85.
int readNei(CdpdCommandGroup& group, CdpdAccount& account, ProgressSink* progress, const char* portName,
            bool trace, bool ppp);
// prepareCdpd, then the active account's NEI, the side preference and register 175 written.
int writeNei(CdpdCommandGroup& group, const CdpdAccount& account, const char* portName, bool trace, bool ppp);
// Pauses around closing the port, so the modem settles before it is opened again.
void closeCdpd(CdpdCommandGroup& group);
