// termios2 (TCGETS2/TCSETS2) rather than <termios.h>: only termios2 carries a rate that has no
// Bxxx constant. This file therefore includes the kernel's definitions and not glibc's.
#include "zv/tty_line_settings.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>

namespace zv {
namespace {

static_assert(sizeof(termios2) <= sizeof(TtySavedSettings::bytes));

// DCB codes, as in win32_comm.h (that header cannot be included beside the kernel's termbits).
constexpr uint8_t kNoParity = 0, kOddParity = 1, kEvenParity = 2, kMarkParity = 3, kSpaceParity = 4;
constexpr uint8_t kOneStopBit = 0, kOne5StopBits = 1, kTwoStopBits = 2;

struct SpeedCode {
    uint32_t speed;
    tcflag_t code;
};

constexpr SpeedCode kSpeedCodes[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool get(int fd, termios2& t) { return ::ioctl(fd, TCGETS2, &t) == 0; }
bool set(int fd, const termios2& t) { return ::ioctl(fd, TCSETS2, &t) == 0; }

uint32_t speedOf(const termios2& t) {
    tcflag_t code = t.c_cflag & CBAUD;
    if (code == BOTHER) return t.c_ospeed;
    for (const SpeedCode& s : kSpeedCodes)
        if (s.code == code) return s.speed;
    return 0;  // B0: the line is hung up
}

void setSpeed(termios2& t, uint32_t speed) {
    tcflag_t code = BOTHER;
    for (const SpeedCode& s : kSpeedCodes)
        if (s.speed == speed) code = s.code;
    // The input rate follows the output rate (CIBAUD zero).
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= code;
    t.c_ispeed = speed;
    t.c_ospeed = speed;
}

// The slave side of a pseudo-terminal (Unix 98 ptys, majors 136 to 143).
bool isPseudoTerminal(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    unsigned m = major(st.st_rdev);
    return m >= 136 && m <= 143;
}

// The framing bits match and the rate is the one asked for, give or take what a divisor can reach.
// A pseudo-terminal carries no bits on a wire and always reports 8 data bits without parity, so
// its byte size and parity are not compared.
bool sameLine(int fd, const termios2& wanted, const termios2& got) {
    tcflag_t framing = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
    if (isPseudoTerminal(fd)) framing &= ~(CSIZE | PARENB);
    if ((wanted.c_cflag & framing) != (got.c_cflag & framing)) return false;
    uint64_t want = speedOf(wanted), have = speedOf(got);
    uint64_t diff = want > have ? want - have : have - want;
    return diff * 100 <= want * 3;
}

}  // namespace

bool saveTtySettings(int fd, TtySavedSettings& out) {
    termios2 t{};
    if (!get(fd, t)) return false;
    out.bytes.fill(0);
    std::memcpy(out.bytes.data(), &t, sizeof t);
    return true;
}

bool restoreTtySettings(int fd, const TtySavedSettings& saved) {
    termios2 t{};
    std::memcpy(&t, saved.bytes.data(), sizeof t);
    return set(fd, t);
}

bool makeTtyRaw(int fd) {
    termios2 t{};
    if (!get(fd, t)) return false;
    t.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON | IXANY |
                   IXOFF | IMAXBEL | IUTF8);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOPRT | ECHOKE | IEXTEN | NOFLSH | TOSTOP);
    t.c_cflag &= ~CRTSCTS;
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return set(fd, t);
}

bool readTtyLine(int fd, TtyLineSettings& out) {
    termios2 t{};
    if (!get(fd, t)) return false;
    TtyLineSettings s;
    s.speed = speedOf(t);
    switch (t.c_cflag & CSIZE) {
        case CS5: s.byteSize = 5; break;
        case CS6: s.byteSize = 6; break;
        case CS7: s.byteSize = 7; break;
        default: s.byteSize = 8; break;
    }
    if (!(t.c_cflag & PARENB)) s.parity = kNoParity;
    else if (t.c_cflag & CMSPAR) s.parity = (t.c_cflag & PARODD) ? kMarkParity : kSpaceParity;
    else s.parity = (t.c_cflag & PARODD) ? kOddParity : kEvenParity;
    if (!(t.c_cflag & CSTOPB)) s.stopBits = kOneStopBit;
    else s.stopBits = s.byteSize == 5 ? kOne5StopBits : kTwoStopBits;
    s.parityCheck = (t.c_iflag & INPCK) != 0;
    s.ctsFlow = (t.c_cflag & CRTSCTS) != 0;
    s.xonOutput = (t.c_iflag & IXON) != 0;
    s.xonInput = (t.c_iflag & IXOFF) != 0;
    s.xonChar = static_cast<char>(t.c_cc[VSTART]);
    s.xoffChar = static_cast<char>(t.c_cc[VSTOP]);
    out = s;
    return true;
}

bool applyTtyLine(int fd, const TtyLineSettings& s) {
    termios2 before{};
    if (!get(fd, before)) return false;
    termios2 t = before;
    setSpeed(t, s.speed);
    t.c_cflag &= ~CSIZE;
    t.c_cflag |= s.byteSize == 5 ? CS5 : s.byteSize == 6 ? CS6 : s.byteSize == 7 ? CS7 : CS8;
    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (s.parity) {
        case kOddParity: t.c_cflag |= PARENB | PARODD; break;
        case kEvenParity: t.c_cflag |= PARENB; break;
        case kMarkParity: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case kSpaceParity: t.c_cflag |= PARENB | CMSPAR; break;
        default: break;
    }
    // CSTOPB gives two stop bits, or one and a half with five data bits.
    if (s.stopBits == kOneStopBit) t.c_cflag &= ~CSTOPB;
    else t.c_cflag |= CSTOPB;
    if (s.parityCheck) t.c_iflag |= INPCK;
    else t.c_iflag &= ~INPCK;
    if (s.ctsFlow) t.c_cflag |= CRTSCTS;
    else t.c_cflag &= ~CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF);
    if (s.xonOutput) t.c_iflag |= IXON;
    if (s.xonInput) t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(s.xonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(s.xoffChar);
    if (!set(fd, t)) return false;
    // The kernel accepts a request when it could apply any part of it; a driver that cannot do the
    // rate or the framing quietly keeps its own. Such a request is refused as a whole.
    termios2 now{};
    if (!get(fd, now)) return false;
    if (!sameLine(fd, t, now)) {
        set(fd, before);
        errno = EINVAL;
        return false;
    }
    return true;
}

}  // namespace zv
