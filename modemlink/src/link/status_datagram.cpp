#include "modemlink/status_datagram.h"

#include <cstdio>
#include <cstring>

StatusRequest BuildGet(BYTE msgId) {
    StatusRequest request;
    request.bytes[0] = OP_GET;
    request.bytes[1] = msgId;
    request.bytes[2] = kStatusDone;
    request.bytes[3] = 0;
    request.length = kHeaderSize;
    return request;
}

StatusRequest BuildSet(BYTE msgId, const BYTE* payload, int length) {
    if (length < 0) length = 0;
    if (length > kMaxPayload) length = kMaxPayload;
    StatusRequest request;
    request.bytes[0] = OP_SET;
    request.bytes[1] = msgId;
    request.bytes[2] = kStatusDone;
    request.bytes[3] = static_cast<BYTE>(length);
    if (payload && length > 0) std::memcpy(request.bytes + kHeaderSize, payload, static_cast<size_t>(length));
    request.length = kHeaderSize + length;
    return request;
}

std::optional<DatagramHeader> ReadHeader(const BYTE* datagram, int length) {
    if (!datagram || length < kHeaderSize) return std::nullopt;
    return DatagramHeader{datagram[0], datagram[1], datagram[2], datagram[3]};
}

PayloadView PayloadView::OfDatagram(const BYTE* datagram, int length) {
    if (!datagram || length <= kHeaderSize) return PayloadView();
    return PayloadView(datagram + kHeaderSize, length - kHeaderSize);
}

std::optional<BYTE> PayloadView::u8(int offset) const {
    if (!has(offset, 1)) return std::nullopt;
    return bytes_[offset];
}

std::optional<signed char> PayloadView::s8(int offset) const {
    if (!has(offset, 1)) return std::nullopt;
    return static_cast<signed char>(bytes_[offset]);
}

std::optional<WORD> PayloadView::u16(int offset) const {
    if (!has(offset, 2)) return std::nullopt;
    return static_cast<WORD>(bytes_[offset] | (bytes_[offset + 1] << 8));
}

std::optional<DWORD> PayloadView::u32(int offset) const {
    if (!has(offset, 4)) return std::nullopt;
    return static_cast<DWORD>(bytes_[offset]) | (static_cast<DWORD>(bytes_[offset + 1]) << 8) |
           (static_cast<DWORD>(bytes_[offset + 2]) << 16) | (static_cast<DWORD>(bytes_[offset + 3]) << 24);
}

bool PayloadView::copy(int offset, int width, BYTE* out) const {
    if (!has(offset, width) || !out) return false;
    if (width > 0) std::memcpy(out, bytes_ + offset, static_cast<size_t>(width));
    return true;
}

void FormatNei(DWORD nei, char text[16]) {
    std::snprintf(text, 16, "%u.%u.%u.%u", (nei >> 24) & 0xFFu, (nei >> 16) & 0xFFu, (nei >> 8) & 0xFFu,
                  nei & 0xFFu);
}

void FormatEid(const BYTE eid[kEidBytes], char text[18]) {
    std::snprintf(text, 18, "%02X-%02X-%02X-%02X-%02X-%02X", eid[5], eid[4], eid[3], eid[2], eid[1], eid[0]);
}

void PutU16(BYTE* at, WORD value) {
    at[0] = static_cast<BYTE>(value & 0xFFu);
    at[1] = static_cast<BYTE>(value >> 8);
}

void PutU32(BYTE* at, DWORD value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>((value >> (8 * i)) & 0xFFu);
}
