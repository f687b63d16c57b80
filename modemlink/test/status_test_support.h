// Helpers of the status protocol tests: datagrams written as byte lists, and ModemStatus printed
// field by field when an expectation fails.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "modemlink/modem_status.h"

using Bytes = std::vector<BYTE>;

// Header and payload from byte values; a std::vector of exactly the datagram's size, so the
// sanitizers catch a read beyond it.
inline Bytes Datagram(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) bytes.push_back(static_cast<BYTE>(v));
    return bytes;
}

// A header followed by `payload`; the length byte says payload.size() unless told otherwise.
inline Bytes WithHeader(int op, int msgId, int status, const Bytes& payload, int lengthByte = -1) {
    Bytes bytes = {static_cast<BYTE>(op), static_cast<BYTE>(msgId), static_cast<BYTE>(status),
                   static_cast<BYTE>(lengthByte >= 0 ? lengthByte : static_cast<int>(payload.size()))};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline void PutLe32(Bytes& payload, size_t offset, DWORD value) {
    if (payload.size() < offset + 4) payload.resize(offset + 4);
    for (int i = 0; i < 4; ++i) payload[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

inline std::string HexOf(const BYTE* bytes, int length) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < length; ++i) {
        if (i) text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

inline void PrintTo(const ModemStatus& s, std::ostream* os) {
    *os << "{registered=" << s.registered << " regCode=" << int(s.regCode) << " nei=\"" << s.nei
        << "\" eid=\"" << s.eid << "\" version=\"" << s.version << "\" channelState=" << s.channelState
        << " channel=" << s.channel << " rssiDbm=" << s.rssiDbm << " spni=" << s.spni
        << " channelLocked=" << s.channelLocked << " autoReg=" << int(s.autoReg)
        << " activeAccount=" << int(s.activeAccount) << " txBytes=" << s.txBytes << " rxBytes=" << s.rxBytes
        << " txRatio=" << s.txRatio << " rxRatio=" << s.rxRatio << " fwdBler=" << s.fwdBler
        << " temperature=" << s.temperature << " rssiRaw=" << s.rssiRaw << " cardPresent=" << s.cardPresent
        << " cardActive=" << s.cardActive << "}";
}
