// Datagrams from the link are outside input: any bytes must decode or be dropped without reading
// beyond them, and the status texts must stay terminated within their fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "modemlink/modem_status.h"
#include "modemlink/status_decoder.h"

namespace {

void CheckTerminated(const char* field, size_t size) {
    if (std::memchr(field, '\0', size) == nullptr) std::abort();
}

void CheckStatus(const ModemStatus& status) {
    CheckTerminated(status.nei, sizeof status.nei);
    CheckTerminated(status.eid, sizeof status.eid);
    CheckTerminated(status.version, sizeof status.version);
    if (status.channelState < kChannelScanning || status.channelState > kChannelSleeping) std::abort();
    if (status.registered && status.regCode != kRegCodeRegistered) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A buffer of exactly the datagram's size, so that a read past its end is caught.
    std::vector<BYTE> datagram(data, data + size);
    int length = static_cast<int>(size);
    for (DecodeRules rules : {DecodeRules::Wizard, DecodeRules::Monitor}) {
        ModemStatus status;
        int handled = Decode(datagram.data(), length, status, rules);
        if (handled == kNothingHandled && !(status == ModemStatus())) std::abort();
        CheckStatus(status);
    }
    CheckToolkitReply(datagram.data(), length);
    CheckMonitorHeader(datagram.data(), length);
    return 0;
}
