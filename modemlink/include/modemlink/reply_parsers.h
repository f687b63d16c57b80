// Content parsing: what a reply says, once framing has decided that it is complete. One parser
// per command, named after it; each takes the reply as copied out of the channel (CR LF framing
// and the final "OK" included) and cuts it itself where only its head is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win32_types.h"

// "AT+WS%d?": the number at the start of the reply (its first 99 characters).
int parseRegisterReply(std::string_view reply);

// "AT+WVESN": the first non-empty line; with skipEcho an "AT+WVESN" line gives way to the next
// one. A reply that holds only "OK" gives "OK"; no line at all gives "".
std::string parseEsnReply(std::string_view reply, bool skipEcho);

// "AT+WPNAM?": phone, system ID, side, read from the first 30 characters with the echo skipped.
// A missing token leaves its field empty (the caller then keeps its old value).
struct NamReply {
    std::optional<std::string> phone;   // at most 20 characters
    std::optional<int> systemId;
    std::optional<int> side;
};
NamReply parseNamReply(std::string_view reply);

// "AT+WPNAM?" for the CSC monitor: the same three tokens as text of at most 20 characters each.
struct NamTextReply {
    std::optional<std::string> phone;
    std::optional<std::string> systemId;
    std::optional<std::string> side;
};
NamTextReply parseNamTextReply(std::string_view reply);

// "AT+WPRSSI": signal (dBm), radio state, service indicator, channel, from the first 30
// characters with the echo skipped; missing fields are empty.
struct RssiReply {
    std::optional<int> signal;
    std::optional<int> state;
    std::optional<int> service;
    std::optional<int> channel;
};
RssiReply parseRssiReply(std::string_view reply);

// "AT+WPNEI?": the first 30 characters read as a dotted address straight into the slot (bytes
// accepted before a failing part stay). The CR LF before the address and the "OK" after it belong
// to the first and last parts and are passed over by the number reader.
bool parseNeiReply(std::string_view reply, BYTE address[4]);

// "AT+WPEID": the EID text, or "Invalid" when the reply is shorter than 23 characters. Taken from
// the reply's last 23 characters, cut before the first "O" or "K" that follows another character
// and then before the first CR or LF that follows a character other than CR and LF.
inline constexpr const char kInvalidEid[] = "Invalid";
std::string parseEidReply(std::string_view reply);

// "AT+WPSPNI?": when the first of the first 30 characters is a decimal digit, up to four numbers
// (echo skipped); otherwise no list.
struct SpniReply {
    bool listPresent = false;
    std::optional<int> values[4];
};
SpniReply parseSpniReply(std::string_view reply);

// "ATI3": the model line, the first line of the reply (its first 199 characters) or, when that is
// the echoed "ATI3", the next one; nothing when the reply holds no line.
std::optional<std::string> parseModelLine(std::string_view reply);

// A phone number as the NAM holds it: split at space, hyphen and LF, the first three pieces joined
// without separators ("555-123-4567" -> "5551234567"). A text without pieces stays as it is.
std::string normalisePhoneNumber(std::string_view phone);
