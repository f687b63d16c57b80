#include "modemlink/cdpd_account.h"

#include <cstring>

void CdpdAccount::setEid(const char* text) {
    std::memset(eid, 0, sizeof eid);
    if (text) std::strncpy(eid, text, sizeof eid - 1);
}

int CdpdAccount::setNei(int index, const BYTE address[4]) {
    if (index < kFirstNei || index > kLastNei || !address) return 0;
    std::memcpy(nei[index], address, 4);
    return 1;
}

int CdpdAccount::getNei(int index, BYTE address[4]) const {
    if (index < kFirstNei || index > kLastNei || !address) return 0;
    std::memcpy(address, nei[index], 4);
    return 1;
}

uint32_t CdpdAccount::slotZeroValue() const {
    return static_cast<uint32_t>(nei[0][0]) | static_cast<uint32_t>(nei[0][1]) << 8 |
           static_cast<uint32_t>(nei[0][2]) << 16 | static_cast<uint32_t>(nei[0][3]) << 24;
}
