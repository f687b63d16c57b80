// Between a port's DCB and the line settings of its tty. The DCB carries more than a tty can
// do (DSR flow control, error and event characters, XON limits); those fields are kept by the
// port as they were set and read back unchanged, but change nothing on the line.
#pragma once

#include "win32_comm.h"
#include "zv/tty_line_settings.h"

namespace zv {

// The rates SetCommState accepts: the standard CBR_ rates, 110 to 115200 bits per second.
bool isSupportedBaudRate(DWORD rate);

// The line settings a DCB asks for. False with ERROR_INVALID_PARAMETER for a rate that is not
// supported, a byte size outside 5 to 8, an unknown parity or stop-bit code, a stop-bit code
// that does not fit the byte size (1.5 stop bits need 5 data bits, 2 stop bits need 6 to 8),
// or software flow control whose XON and XOFF characters are the same; `line` is then unchanged.
bool dcbToTtyLine(const DCB& dcb, TtyLineSettings& line, DWORD& error);

// The DCB of a freshly opened port whose tty has these settings: binary mode, DTR and RTS on,
// and the line fields (rate, framing, parity check, flow control) as the tty has them.
DCB dcbForTtyLine(const TtyLineSettings& line);

}  // namespace zv
