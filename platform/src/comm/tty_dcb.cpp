#include "zv/tty_dcb.h"

#include "win32_errors.h"

namespace zv {

bool isSupportedBaudRate(DWORD rate) {
    switch (rate) {
        case CBR_110: case CBR_300: case CBR_600: case CBR_1200: case CBR_2400: case CBR_4800:
        case CBR_9600: case CBR_14400: case CBR_19200: case CBR_38400: case CBR_57600: case CBR_115200:
            return true;
        default:
            return false;
    }
}

bool dcbToTtyLine(const DCB& dcb, TtyLineSettings& line, DWORD& error) {
    error = ERROR_INVALID_PARAMETER;
    if (!isSupportedBaudRate(dcb.BaudRate)) return false;
    if (dcb.ByteSize < 5 || dcb.ByteSize > 8) return false;
    if (dcb.Parity > SPACEPARITY) return false;
    switch (dcb.StopBits) {
        case ONESTOPBIT: break;
        case ONE5STOPBITS: if (dcb.ByteSize != 5) return false; break;
        case TWOSTOPBITS: if (dcb.ByteSize == 5) return false; break;
        default: return false;
    }
    if ((dcb.fOutX || dcb.fInX) && dcb.XonChar == dcb.XoffChar) return false;

    TtyLineSettings s;
    s.speed = dcb.BaudRate;
    s.byteSize = dcb.ByteSize;
    s.parity = dcb.Parity;
    s.stopBits = dcb.StopBits;
    s.parityCheck = dcb.fParity;
    // A tty has one switch for both directions of hardware flow control.
    s.ctsFlow = dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE;
    s.xonOutput = dcb.fOutX;
    s.xonInput = dcb.fInX;
    s.xonChar = dcb.XonChar;
    s.xoffChar = dcb.XoffChar;
    line = s;
    error = ERROR_SUCCESS;
    return true;
}

DCB dcbForTtyLine(const TtyLineSettings& line) {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = line.speed;
    dcb.fBinary = 1;
    dcb.fParity = line.parityCheck;
    dcb.fOutxCtsFlow = line.ctsFlow;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = line.ctsFlow ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb.fOutX = line.xonOutput;
    dcb.fInX = line.xonInput;
    dcb.ByteSize = line.byteSize;
    dcb.Parity = line.parity;
    dcb.StopBits = line.stopBits;
    dcb.XonChar = line.xonChar;
    dcb.XoffChar = line.xoffChar;
    return dcb;
}

}  // namespace zv
