#include "modemlink/reply_framing.h"

#include "modemlink/at_command_texts.h"
#include "modemlink/modem_constants.h"
#include "modemlink/reply_text.h"

bool replyHasOk(std::string_view text) { return text.find(mdm::kResultOk) != std::string_view::npos; }

bool replyHasError(std::string_view text) { return text.find(mdm::kResultError) != std::string_view::npos; }

bool replyIsConnect(std::string_view text) {
    if (text.size() < static_cast<size_t>(mdm::kConnectCompareChars)) return false;
    return equalsNoCase(text.substr(0, mdm::kConnectCompareChars), mdm::kResultConnect);
}
