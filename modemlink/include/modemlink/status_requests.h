// The requests the programs send to the modem, byte for byte. Gets are BuildGet(msgId); the
// sets below fill their payload layouts (numbers little-endian, NEIs as 32-bit numbers whose most
// significant byte is the first dotted octet).
#pragma once

#include "modemlink/status_datagram.h"

// ---- Fixed requests of the wizard and the monitor ----
// 02 02 00 01 01 (on) or 02 02 00 01 00 (off).
StatusRequest BuildReportsRequest(bool on);
// 02 04 00 01 50: the monitor's exit to the wireline mode.
StatusRequest BuildExitToWireline();
// Register (true) or deregister: 02 40 00 0C 00 00 00 00 f 00 00 00 00 00 00 00 ...
StatusRequest BuildRegistrationRequest(bool on);
// ... always followed by 02 48 00 04 f 00 00 00 (auto-registration the same way).
StatusRequest BuildAutoRegRequest(bool on);
// 02 26 00 0A, channel (u16), 00 00, flag, 00 00 00 00 00. Release: channel 0, flag 0.
StatusRequest BuildChannelLock(WORD channel, bool lock);
StatusRequest BuildChannelRelease();

// ---- The configuration tool's sets ----
// 02 43 00 10: the NEIs of accounts 1 to 4 (0 = no NEI).
StatusRequest BuildNeiListSet(const DWORD nei[4]);
// 02 44 00 02: active account 0 to 3, auto-registration 1 or 0.
StatusRequest BuildAccountSet(BYTE activeAccount, BYTE autoReg);
// 02 32 00 0A: the payload as read, with bytes 2-3 replaced by the sleep time-out in seconds.
StatusRequest BuildPowerCfgSet(const BYTE asRead[kPowerCfgPayload], WORD sleepSeconds);
// 02 45 00 04: remote configuration port (u16), mode (0 read only, 1 read / write, 2 disable), 0.
StatusRequest BuildRemoteCfgSet(WORD port, BYTE mode);
// 02 25 00 15: the 21-byte list as kept by the tool, sent unchanged (byte 0 the number of SPNIs
// in force, SPNI 1 to 4 as u16 at offsets 1, 3, 5, 7, then 12 kept bytes).
StatusRequest BuildSpniListSet(const BYTE list[kSpniListPayload]);
// 02 22 00 03: side preference 0 to 3, SPNI-list mode, and the third byte as read.
StatusRequest BuildAcqPrefSet(BYTE side, BYTE spniListMode, BYTE kept);
