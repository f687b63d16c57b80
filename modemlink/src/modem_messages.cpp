#include "modemlink/modem_messages.h"

#include "modemlink/modem_constants.h"

namespace {

struct MessageRow {
    int id;
    const char* text;
};

constexpr MessageRow kMessages[] = {
    {mdm::kMsgCannotOpenPort,
     "Zurazed was unable to open the specified com port.  Please close all applications and run Zurazed again.  "
     "If this problem persists, restart your computer."},
    {mdm::kMsgNoAnswer,
     "Zurazed was unable to communicate with the modem on %s.  Please make sure that\r"
     "1) The specified modem is attached to the correct com port\r"
     "2) The modem is plugged in and powered on\r"
     "3) All other applications are closed"},
    {mdm::kMsgWrongModel,
     "The modem specified is not the same as the modem found on %s.  Please make sure that the modem chosen above "
     "is attached to %s."},
    {mdm::kMsgCdpdModeRefused, "Zurazed was unable to set the modem to CDPD mode.  Please run Zurazed again."},
    {mdm::kMsgNotFoundOnAnyPort,
     "Zurazed was unable to find the specified modem on any com port.  Make sure that\r"
     "1) the modem is connected and powered on\r"
     "2) that no other applications are running.\r"
     "Run Zurazed again."},
    {mdm::kStatusOpening, " Opening %s..."},
    {mdm::kStatusCheckingPort, " Checking com port for modem..."},
    {mdm::kStatusCommunicating, " Communicating with modem..."},
    {mdm::kStatusNoAnswer, " Unable to communicate with modem."},
    {mdm::kStatusNotConnected, " The specified device is not connected to %s."},
    {mdm::kStatusModemFound, " Modem found."},
};

}  // namespace

const char* modemMessageText(int stringId) {
    for (const MessageRow& row : kMessages)
        if (row.id == stringId) return row.text;
    return nullptr;
}

std::string formatModemMessage(int stringId, const char* argument) {
    const char* text = modemMessageText(stringId);
    if (!text) return "";
    std::string out;
    std::string arg = argument ? argument : "";
    for (const char* p = text; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += arg;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}
