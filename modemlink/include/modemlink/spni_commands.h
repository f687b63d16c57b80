// The Toolkit's serial SPNI sequences: the service-provider list of the active account and the
// delayed power-off time (register 215), read and written together.
#pragma once

#include "modemlink/mdm_at_cmd.h"
#include "modemlink/progress_sink.h"

// The part of an account profile that the SPNI commands fill and send.
struct SpniProfile {
    uint32_t present = 0;       // 1: registration restricted to the listed SPNIs
    uint32_t spni[4] = {};
};

// Holds what the reads remember between passes: the last four SPNIs read (a reply with fewer
// numbers keeps the rest), whether the last read found a list, and which form the last write sent.
class SpniSession {
public:
    // CDPD mode, register 215 into powerOffMinutes, echo off, "AT+WPSPNI?". A reply that begins
    // with a digit sets the profile's flag and its four SPNIs; any other leaves the profile as it
    // was. Progress 15 and 30. 0 when CDPD mode is refused.
    int readSpni(MdmAtCmd& channel, SpniProfile& profile, uint32_t& powerOffMinutes, ProgressSink* progress);
    // CDPD mode, register 215 from powerOffMinutes, then the profile's list or the empty list.
    // Progress 15. 0 when CDPD mode is refused.
    int writeSpni(MdmAtCmd& channel, const SpniProfile& profile, uint32_t powerOffMinutes, ProgressSink* progress);

    bool listRead() const { return listRead_; }
    // True when the last write sent a list, false when it sent the empty list (or none was sent).
    bool listSent() const { return listSent_; }

private:
    int lastRead_[4] = {};
    bool listRead_ = false;
    bool listSent_ = false;
};
