#include "modemlink/reply_parsers.h"

#include <vector>

#include "modemlink/at_command_texts.h"
#include "modemlink/dotted_address.h"
#include "modemlink/modem_constants.h"
#include "modemlink/reply_text.h"

using namespace mdm;

namespace {

// The tokens of the reply's head after the echo of `echo`, if any.
std::vector<std::string> headTokens(std::string_view reply, const char* echo) {
    std::vector<std::string> tokens = tokenizeReply(replyHead(reply, kParsedReplyChars));
    size_t first = skipEchoToken(tokens, echo);
    tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(first));
    return tokens;
}

std::optional<int> numberAt(const std::vector<std::string>& tokens, size_t index) {
    if (index >= tokens.size()) return std::nullopt;
    return readDecimal(tokens[index]);
}

std::optional<std::string> textAt(const std::vector<std::string>& tokens, size_t index) {
    if (index >= tokens.size()) return std::nullopt;
    return tokens[index].substr(0, kNamTextMax);
}

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

int parseRegisterReply(std::string_view reply) { return readDecimal(replyHead(reply, kReplyCopySize - 1)); }

std::string parseEsnReply(std::string_view reply, bool skipEcho) {
    std::vector<std::string> lines = replyLines(reply);
    size_t index = 0;
    if (skipEcho && !lines.empty() && equalsNoCase(lines[0], kEchoReadEsn)) index = 1;
    return index < lines.size() ? lines[index] : std::string();
}

NamReply parseNamReply(std::string_view reply) {
    std::vector<std::string> tokens = headTokens(reply, kEchoReadNam);
    return NamReply{.phone = textAt(tokens, 0), .systemId = numberAt(tokens, 1), .side = numberAt(tokens, 2)};
}

NamTextReply parseNamTextReply(std::string_view reply) {
    std::vector<std::string> tokens = headTokens(reply, kEchoReadNam);
    return NamTextReply{.phone = textAt(tokens, 0), .systemId = textAt(tokens, 1), .side = textAt(tokens, 2)};
}

RssiReply parseRssiReply(std::string_view reply) {
    std::vector<std::string> tokens = headTokens(reply, kEchoReadRssi);
    return RssiReply{.signal = numberAt(tokens, 0),
                     .state = numberAt(tokens, 1),
                     .service = numberAt(tokens, 2),
                     .channel = numberAt(tokens, 3)};
}

bool parseNeiReply(std::string_view reply, BYTE address[4]) {
    std::string head(replyHead(reply, kParsedReplyChars));
    return parseDottedAddress(head.c_str(), address);
}

std::string parseEidReply(std::string_view reply) {
    if (reply.size() < static_cast<size_t>(kEidTailChars)) return kInvalidEid;
    std::string_view text = reply.substr(reply.size() - kEidTailChars);
    // The final result: the first "O" or "K" that comes after some character other than O and K.
    for (size_t i = 1; i < text.size(); ++i) {
        bool resultLetter = text[i] == 'O' || text[i] == 'K';
        bool afterOther = text[i - 1] != 'O' && text[i - 1] != 'K';
        if (resultLetter && afterOther) {
            text = text.substr(0, i);
            break;
        }
    }
    // The end of the EID line: the first line break that follows text.
    for (size_t i = 1; i < text.size(); ++i) {
        if (isLineBreak(text[i]) && !isLineBreak(text[i - 1])) {
            text = text.substr(0, i);
            break;
        }
    }
    return std::string(text);
}

SpniReply parseSpniReply(std::string_view reply) {
    std::string_view head = replyHead(reply, kParsedReplyChars);
    SpniReply out;
    if (head.empty() || head[0] < '0' || head[0] > '9') return out;
    out.listPresent = true;
    std::vector<std::string> tokens = headTokens(reply, kEchoReadSpni);
    for (size_t i = 0; i < static_cast<size_t>(kSpniCount); ++i) out.values[i] = numberAt(tokens, i);
    return out;
}

std::optional<std::string> parseModelLine(std::string_view reply) {
    std::vector<std::string> lines = replyLines(replyHead(reply, kModelReplyCopySize - 1));
    size_t index = 0;
    if (!lines.empty() && equalsNoCase(lines[0], kEchoIdentify)) index = 1;
    if (index >= lines.size()) return std::nullopt;
    return lines[index];
}

std::string normalisePhoneNumber(std::string_view phone) {
    std::vector<std::string> pieces;
    size_t i = 0;
    auto isSeparator = [](char c) { return c == ' ' || c == '-' || c == '\n'; };
    while (i < phone.size()) {
        while (i < phone.size() && isSeparator(phone[i])) ++i;
        size_t start = i;
        while (i < phone.size() && !isSeparator(phone[i])) ++i;
        if (i > start) pieces.emplace_back(phone.substr(start, i - start));
    }
    if (pieces.empty()) return std::string(phone);
    std::string joined;
    for (size_t p = 0; p < pieces.size() && p < static_cast<size_t>(kPhonePieceCount); ++p) joined += pieces[p];
    return joined;
}
