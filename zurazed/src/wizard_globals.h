// The global objects of the wizard that live for the whole run: the installation library's
// facade, the CDPD and circuit-switched records (as shown and as last read from or written to
// the modem) and the two AT-command channels.
//
// The objects a worker thread uses are never destroyed: a worker that is still running when the
// wizard ends must not find them gone. Everything else about them is as for ordinary globals.
#pragma once

#include "modemlink/cdpd_account.h"
#include "modemlink/cdpd_commands.h"
#include "modemlink/mdm_at_cmd.h"
#include "modemlink/nam_record.h"
#include "zuravud/dialup.h"

namespace zz {

// The one installation-library object of the wizard (made at its first use, which the entry
// makes before anything else).
dialup& installer();

// CDPD records: currentAccount (shown and edited), savedAccount (last read or written).
CdpdAccount& currentAccount();
CdpdAccount& savedAccount();
// Circuit-switched records: currentNam and savedNam.
NamRecord& currentNam();
NamRecord& savedNam();

// The channel of detection and the CDPD account (with its current baud rate), and the channel of
// the NAM and the circuit-switched test.
CdpdCommandGroup& cdpdChannel();
MdmAtCmd& cscChannel();

}  // namespace zz
