// One datagram of the modem's status protocol: a 4-byte header (op, msgId, status, length) and
// the payload. Requests are built here; received datagrams are read through PayloadView, which
// never reads beyond the bytes that arrived.
#pragma once

#include <optional>

#include "modemlink/status_messages.h"
#include "win32_types.h"

// A request ready to be sent: header and payload in one buffer.
struct StatusRequest {
    BYTE bytes[kHeaderSize + kMaxPayload] = {};
    int length = 0;

    const BYTE* data() const { return bytes; }
    int size() const { return length; }
};

// The 4-byte get request of the message: 00 msgId 00 00.
StatusRequest BuildGet(BYTE msgId);
// A set: 02 msgId 00 length, then the payload. A null payload sends `length` zero bytes; a length
// above 255 (what the length byte can say) is cut to 255.
StatusRequest BuildSet(BYTE msgId, const BYTE* payload, int length);

// The header of a received datagram; nullopt when fewer than 4 bytes arrived.
struct DatagramHeader {
    BYTE op = 0;
    BYTE msgId = 0;
    BYTE status = 0;
    BYTE length = 0;
};
std::optional<DatagramHeader> ReadHeader(const BYTE* datagram, int length);

// The payload of a received datagram: every byte after the header that arrived. The header's
// length byte is not consulted (the modem's own count is not trusted to bound a read); a field is
// read only when all its bytes arrived, otherwise the reader says nullopt and the caller keeps
// what it had. Numbers are little-endian.
class PayloadView {
public:
    PayloadView() = default;
    PayloadView(const BYTE* bytes, int size) : bytes_(bytes), size_(size > 0 ? size : 0) {}
    // The payload of a whole datagram (empty when the header itself is incomplete).
    static PayloadView OfDatagram(const BYTE* datagram, int length);

    int size() const { return size_; }
    const BYTE* data() const { return bytes_; }
    bool has(int offset, int width) const { return offset >= 0 && width >= 0 && offset + width <= size_; }

    std::optional<BYTE> u8(int offset) const;
    std::optional<signed char> s8(int offset) const;
    std::optional<WORD> u16(int offset) const;
    std::optional<DWORD> u32(int offset) const;
    // Copies `width` bytes when they all arrived.
    bool copy(int offset, int width, BYTE* out) const;

private:
    const BYTE* bytes_ = nullptr;
    int size_ = 0;
};

// An NEI travels as a little-endian 32-bit number whose most significant byte is the first dotted
// octet: 10.1.2.3 is the number 0x0A010203, on the wire 03 02 01 0A. "0.0.0.0" for 0.
void FormatNei(DWORD nei, char text[16]);
// The EID's six bytes as shown: last byte first, "%02X-%02X-%02X-%02X-%02X-%02X".
void FormatEid(const BYTE eid[kEidBytes], char text[18]);
// Little-endian stores used by the request builders.
void PutU16(BYTE* at, WORD value);
void PutU32(BYTE* at, DWORD value);
