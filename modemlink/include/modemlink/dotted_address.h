// Dotted IPv4 text as the suite accepts it for an NEI or a DNS server.
#pragma once

#include "win32_types.h"

// Parses the text into four bytes, storing each accepted byte at once (bytes accepted before a
// failing part stay stored). The empty text is valid and gives 0.0.0.0. Parts are separated by
// dots, a run of dots counting as one; each part is read as a decimal number (leading white space
// skipped, digits up to the first other character). The first part must be 1 to 224, the second
// and third 0 to 255, the fourth 1 to 254. Valid as soon as four parts are accepted; parts after
// the fourth are ignored. A null text is invalid and stores nothing.
bool parseDottedAddress(const char* text, BYTE address[4]);
