// Line settings of a tty port: what SetCommState does to the terminal, what GetCommState reads
// back, the modem-control functions, and the settings put back when the port closes.
#include <gtest/gtest.h>
#include <termios.h>

#include <cstring>

#include "pty_pair.h"
#include "win32.h"
#include "zv/tty_line_settings.h"

namespace zv::testing {
namespace {

termios settingsOf(int fd) {
    termios t{};
    EXPECT_EQ(::tcgetattr(fd, &t), 0);
    return t;
}

class TtySettings : public ::testing::Test {
protected:
    void SetUp() override { mapPort(root_, 3, pty_.slavePath()); }
    void TearDown() override {
        if (port_ != INVALID_HANDLE_VALUE) CloseHandle(port_);
    }
    void open() {
        port_ = openPort("COM3");
        ASSERT_NE(port_, INVALID_HANDLE_VALUE) << GetLastError();
    }
    DCB state() {
        DCB dcb{};
        EXPECT_TRUE(GetCommState(port_, &dcb));
        return dcb;
    }

    TempRoot root_;
    PtyPair pty_;
    HANDLE port_ = INVALID_HANDLE_VALUE;
};

TEST_F(TtySettings, A38400Baud8N1DcbReachesTheTerminal) {
    open();
    DCB dcb = state();
    dcb.BaudRate = CBR_38400;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    ASSERT_TRUE(SetCommState(port_, &dcb)) << GetLastError();

    termios t = settingsOf(pty_.slave());
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B38400));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw: no line editing, echo or signals";
    EXPECT_EQ(t.c_oflag & OPOST, 0u) << "raw: no output processing";
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON), 0u);

    DCB back = state();
    EXPECT_EQ(0, std::memcmp(&back, &dcb, sizeof dcb));
}

// A pseudo-terminal keeps every framing bit but CSIZE and PARENB (it always reports 8 data bits
// without parity); how a DCB asks for those two is checked in tty_dcb_test.cpp.
TEST_F(TtySettings, FramingReachesTheTerminal) {
    static const struct {
        DWORD rate;
        BYTE byteSize, parity, stopBits;
        speed_t speed;
        tcflag_t cflag;  // CSIZE, PARENB, PARODD, CMSPAR and CSTOPB as a serial port has them
    } cases[] = {
        {CBR_9600, 7, EVENPARITY, ONESTOPBIT, B9600, CS7 | PARENB},
        {CBR_19200, 8, ODDPARITY, TWOSTOPBITS, B19200, CS8 | PARENB | PARODD | CSTOPB},
        {CBR_110, 5, NOPARITY, ONE5STOPBITS, B110, CS5 | CSTOPB},
        {CBR_115200, 8, MARKPARITY, ONESTOPBIT, B115200, CS8 | PARENB | PARODD | CMSPAR},
        {CBR_57600, 6, SPACEPARITY, TWOSTOPBITS, B57600, CS6 | PARENB | CMSPAR | CSTOPB},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        DCB dcb = state();
        dcb.BaudRate = c.rate;
        dcb.ByteSize = c.byteSize;
        dcb.Parity = c.parity;
        dcb.StopBits = c.stopBits;
        ASSERT_TRUE(SetCommState(port_, &dcb)) << GetLastError();
        termios t = settingsOf(pty_.slave());
        EXPECT_EQ(::cfgetospeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR | CSTOPB), c.cflag & (PARODD | CMSPAR | CSTOPB));
        DCB back = state();
        EXPECT_EQ(0, std::memcmp(&back, &dcb, sizeof dcb));
    }
}

TEST_F(TtySettings, A14400BaudRateIsSetAlthoughItHasNoClassicConstant) {
    open();
    DCB dcb = state();
    dcb.BaudRate = CBR_14400;
    ASSERT_TRUE(SetCommState(port_, &dcb)) << GetLastError();
    TtyLineSettings line;
    ASSERT_TRUE(readTtyLine(pty_.slave(), line));
    EXPECT_EQ(line.speed, 14400u);
}

TEST_F(TtySettings, ARefusedDcbChangesNothing) {
    open();
    DCB good = state();
    good.BaudRate = CBR_19200;
    ASSERT_TRUE(SetCommState(port_, &good));
    termios before = settingsOf(pty_.slave());
    for (DWORD rate : {0u, 230400u, 14401u}) {
        DCB bad = good;
        bad.BaudRate = rate;
        SetLastError(0);
        EXPECT_FALSE(SetCommState(port_, &bad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    DCB bad = good;
    bad.ByteSize = 9;
    EXPECT_FALSE(SetCommState(port_, &bad));
    termios after = settingsOf(pty_.slave());
    EXPECT_EQ(0, std::memcmp(&before, &after, sizeof before));
    DCB back = state();
    EXPECT_EQ(0, std::memcmp(&back, &good, sizeof good));
}

TEST_F(TtySettings, FieldsWithoutATerminalCounterpartReadBackAsSet) {
    open();
    DCB dcb = state();
    dcb.fOutxDsrFlow = 1;
    dcb.fDsrSensitivity = 1;
    dcb.fTXContinueOnXoff = 1;
    dcb.fErrorChar = 1;
    dcb.fNull = 1;
    dcb.fAbortOnError = 1;
    dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
    dcb.XonLim = 100;
    dcb.XoffLim = 200;
    dcb.ErrorChar = '?';
    dcb.EofChar = 0x1a;
    dcb.EvtChar = '\n';
    ASSERT_TRUE(SetCommState(port_, &dcb)) << GetLastError();
    DCB back = state();
    EXPECT_EQ(0, std::memcmp(&back, &dcb, sizeof dcb));
}

TEST_F(TtySettings, SoftwareFlowControlReachesTheTerminal) {
    open();
    DCB dcb = state();
    dcb.fOutX = 1;
    dcb.fInX = 1;
    ASSERT_TRUE(SetCommState(port_, &dcb)) << GetLastError();
    termios t = settingsOf(pty_.slave());
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    EXPECT_EQ(t.c_cc[VSTART], static_cast<cc_t>(dcb.XonChar));
    EXPECT_EQ(t.c_cc[VSTOP], static_cast<cc_t>(dcb.XoffChar));
}

TEST_F(TtySettings, OpeningMakesTheLineRawAndReportsItsFraming) {
    termios t = settingsOf(pty_.slave());
    ::cfsetspeed(&t, B2400);
    t.c_cflag |= CSTOPB;
    ASSERT_EQ(::tcsetattr(pty_.slave(), TCSANOW, &t), 0);

    open();
    DCB dcb = state();
    EXPECT_EQ(dcb.BaudRate, 2400u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
    EXPECT_EQ(settingsOf(pty_.slave()).c_lflag & (ICANON | ECHO), 0u);
}

TEST_F(TtySettings, TheSettingsFoundAtOpenComeBackOnClose) {
    termios original = settingsOf(pty_.slave());
    ::cfsetspeed(&original, B1200);
    original.c_cflag = (original.c_cflag & ~CSIZE) | CS7 | PARENB;
    original.c_lflag |= ICANON | ECHO;
    original.c_oflag |= OPOST | ONLCR;
    ASSERT_EQ(::tcsetattr(pty_.slave(), TCSANOW, &original), 0);
    original = settingsOf(pty_.slave());

    open();
    DCB dcb = state();
    dcb.BaudRate = CBR_38400;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    ASSERT_TRUE(SetCommState(port_, &dcb));
    ASSERT_NE(settingsOf(pty_.slave()).c_cflag, original.c_cflag);
    ASSERT_TRUE(CloseHandle(port_));
    port_ = INVALID_HANDLE_VALUE;

    termios after = settingsOf(pty_.slave());
    EXPECT_EQ(after.c_iflag, original.c_iflag);
    EXPECT_EQ(after.c_oflag, original.c_oflag);
    EXPECT_EQ(after.c_cflag, original.c_cflag);
    EXPECT_EQ(after.c_lflag, original.c_lflag);
    EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B1200));
    EXPECT_EQ(0, std::memcmp(after.c_cc, original.c_cc, sizeof after.c_cc));
}

TEST_F(TtySettings, ModemLineFunctionsSucceedOnAPseudoTerminal) {
    open();
    for (DWORD function : {SETDTR, CLRDTR, SETRTS, CLRRTS, SETBREAK, CLRBREAK, SETXOFF, SETXON}) {
        EXPECT_TRUE(EscapeCommFunction(port_, function)) << function << " error " << GetLastError();
    }
    SetLastError(0);
    EXPECT_FALSE(EscapeCommFunction(port_, 99));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    DWORD status = 0;
    ASSERT_TRUE(GetCommModemStatus(port_, &status));
    EXPECT_EQ(status, static_cast<DWORD>(MS_CTS_ON | MS_DSR_ON)) << "a device that is there, without carrier";
}

TEST_F(TtySettings, PurgeDiscardsWhatWaitsAndClearCommErrorCountsIt) {
    open();
    pty_.send("hello");
    ASSERT_TRUE(waitForInput(port_, 5));
    COMSTAT stat{};
    DWORD errors = 99;
    ASSERT_TRUE(ClearCommError(port_, &errors, &stat));
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(stat.cbInQue, 5u);

    ASSERT_TRUE(PurgeComm(port_, PURGE_RXABORT | PURGE_RXCLEAR));
    ASSERT_TRUE(ClearCommError(port_, &errors, &stat));
    EXPECT_EQ(stat.cbInQue, 0u);
    COMMTIMEOUTS atOnce{0xffffffffu, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port_, &atOnce));
    char buffer[16];
    DWORD got = 99;
    EXPECT_TRUE(ReadFile(port_, buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(got, 0u);

    for (DWORD flags : {0u, 0x10u}) {
        SetLastError(0);
        EXPECT_FALSE(PurgeComm(port_, flags));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

}  // namespace
}  // namespace zv::testing
