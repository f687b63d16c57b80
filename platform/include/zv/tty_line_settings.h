// The line settings of a tty (speed, framing, flow control) in the terms a DCB uses, read and
// applied through the kernel's termios2 interface, so that every rate a driver accepts can be set
// (14400 has no classic Bxxx constant). Also the raw mode a serial port is used in, and a copy of
// the settings found at open that is put back at close.
//
// Every function returns false with errno set when the kernel refuses; the tty is then unchanged.
#pragma once

#include <array>
#include <cstdint>

namespace zv {

struct TtyLineSettings {
    uint32_t speed = 9600;      // bits per second, input and output alike
    uint8_t byteSize = 8;       // 5 to 8
    uint8_t parity = 0;         // NOPARITY, ODDPARITY, EVENPARITY, MARKPARITY, SPACEPARITY
    uint8_t stopBits = 0;       // ONESTOPBIT, ONE5STOPBITS (5 data bits), TWOSTOPBITS
    bool parityCheck = false;   // received parity errors are checked (INPCK)
    bool ctsFlow = false;       // RTS/CTS hardware flow control (CRTSCTS)
    bool xonOutput = false;     // output stops on XOFF, resumes on XON (IXON)
    bool xonInput = false;      // input is throttled with XOFF/XON (IXOFF)
    char xonChar = 0x11;
    char xoffChar = 0x13;

    bool operator==(const TtyLineSettings&) const = default;
};

// The complete terminal settings of a tty, opaque to everything but this module.
struct TtySavedSettings {
    alignas(8) std::array<unsigned char, 64> bytes{};
};

bool saveTtySettings(int fd, TtySavedSettings& out);
bool restoreTtySettings(int fd, const TtySavedSettings& saved);

// Puts the tty into the mode a serial port works in: no line editing, echo, signal characters,
// character translation or output processing; no flow control; receiver on and modem status
// lines ignored (CLOCAL | CREAD); reads hand out whatever has arrived. Speed and framing stay.
bool makeTtyRaw(int fd);

bool readTtyLine(int fd, TtyLineSettings& out);
// Applies the settings; the rest of the terminal settings (raw mode) stays as it is.
bool applyTtyLine(int fd, const TtyLineSettings& settings);

}  // namespace zv
