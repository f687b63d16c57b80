// Which DCBs a tty port accepts, and what they ask of the line.
#include <gtest/gtest.h>

#include "win32_errors.h"
#include "zv/tty_dcb.h"

namespace zv {
namespace {

DCB dcb8N1(DWORD rate) {
    TtyLineSettings line;
    line.speed = 9600;
    DCB dcb = dcbForTtyLine(line);
    dcb.BaudRate = rate;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    return dcb;
}

TEST(TtyDcb, StandardRatesUpTo115200AreAccepted) {
    for (DWORD rate : {CBR_110, CBR_300, CBR_600, CBR_1200, CBR_2400, CBR_4800, CBR_9600, CBR_14400, CBR_19200,
                       CBR_38400, CBR_57600, CBR_115200}) {
        SCOPED_TRACE(rate);
        TtyLineSettings line;
        DWORD error = 0;
        ASSERT_TRUE(dcbToTtyLine(dcb8N1(rate), line, error));
        EXPECT_EQ(line.speed, rate);
        EXPECT_EQ(line.byteSize, 8);
        EXPECT_EQ(line.parity, NOPARITY);
        EXPECT_EQ(line.stopBits, ONESTOPBIT);
    }
}

struct RefusedCase {
    const char* what;
    void (*change)(DCB&);
};

TEST(TtyDcb, ImpossibleSettingsAreInvalidParameters) {
    static const RefusedCase cases[] = {
        {"rate 0", [](DCB& d) { d.BaudRate = 0; }},
        {"rate 14401", [](DCB& d) { d.BaudRate = 14401; }},
        {"rate 128000", [](DCB& d) { d.BaudRate = 128000; }},
        {"rate 230400", [](DCB& d) { d.BaudRate = 230400; }},
        {"4 data bits", [](DCB& d) { d.ByteSize = 4; }},
        {"9 data bits", [](DCB& d) { d.ByteSize = 9; }},
        {"parity code 5", [](DCB& d) { d.Parity = 5; }},
        {"stop bit code 3", [](DCB& d) { d.StopBits = 3; }},
        {"1.5 stop bits with 8 data bits", [](DCB& d) { d.StopBits = ONE5STOPBITS; }},
        {"2 stop bits with 5 data bits", [](DCB& d) { d.ByteSize = 5, d.StopBits = TWOSTOPBITS; }},
        {"XON equal to XOFF", [](DCB& d) { d.fOutX = 1, d.XonChar = d.XoffChar = 0x11; }},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        DCB dcb = dcb8N1(CBR_19200);
        c.change(dcb);
        TtyLineSettings line;
        line.speed = 1234;
        DWORD error = 0;
        EXPECT_FALSE(dcbToTtyLine(dcb, line, error));
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(line.speed, 1234u) << "left unchanged";
    }
}

TEST(TtyDcb, FramingAndFlowControlMapToTheLine) {
    DCB dcb = dcb8N1(CBR_9600);
    dcb.ByteSize = 5;
    dcb.Parity = MARKPARITY;
    dcb.StopBits = ONE5STOPBITS;
    dcb.fParity = 1;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    dcb.fInX = 1;
    dcb.XonChar = 'q';
    dcb.XoffChar = 's';
    TtyLineSettings line;
    DWORD error = 0;
    ASSERT_TRUE(dcbToTtyLine(dcb, line, error));
    EXPECT_EQ(line.byteSize, 5);
    EXPECT_EQ(line.parity, MARKPARITY);
    EXPECT_EQ(line.stopBits, ONE5STOPBITS);
    EXPECT_TRUE(line.parityCheck);
    EXPECT_TRUE(line.ctsFlow) << "RTS handshaking is the tty's hardware flow control";
    EXPECT_FALSE(line.xonOutput);
    EXPECT_TRUE(line.xonInput);
    EXPECT_EQ(line.xonChar, 'q');
    EXPECT_EQ(line.xoffChar, 's');
}

TEST(TtyDcb, AFreshPortReportsItsLineWithDtrAndRtsOn) {
    TtyLineSettings line;
    line.speed = 19200;
    line.byteSize = 7;
    line.parity = EVENPARITY;
    line.stopBits = TWOSTOPBITS;
    DCB dcb = dcbForTtyLine(line);
    EXPECT_EQ(dcb.DCBlength, sizeof(DCB));
    EXPECT_EQ(dcb.BaudRate, 19200u);
    EXPECT_EQ(dcb.ByteSize, 7);
    EXPECT_EQ(dcb.Parity, EVENPARITY);
    EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
    EXPECT_EQ(dcb.fBinary, 1u);
    EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_ENABLE));
    EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
    EXPECT_EQ(dcb.fOutxCtsFlow, 0u);

    // And it reads back as the same line.
    TtyLineSettings back;
    DWORD error = 0;
    ASSERT_TRUE(dcbToTtyLine(dcb, back, error));
    EXPECT_EQ(back, line);
}

}  // namespace
}  // namespace zv
