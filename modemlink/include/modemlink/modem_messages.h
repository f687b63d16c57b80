// The texts of the wizard's string table that the modem layer's sequences report: the messages
// behind their result ids and the status lines of detection. The programs carry the same ids in
// their own string tables; this table is what the layer shows where no window is involved.
#pragma once

#include <string>

// The text of the id with its placeholders unfilled; nullptr for an id the table does not hold.
const char* modemMessageText(int stringId);
// The text with every "%s" replaced by the argument; "" for an unknown id.
std::string formatModemMessage(int stringId, const char* argument = "");
