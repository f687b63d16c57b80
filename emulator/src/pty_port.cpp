#include "pty_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace modemsim {

namespace {
constexpr size_t kMaxPending = 64 * 1024;
}

int speedFromTermios(unsigned int speedConstant) {
    struct Entry {
        speed_t constant;
        int rate;
    };
    static constexpr Entry kSpeeds[] = {
        {B50, 50},       {B75, 75},       {B110, 110},       {B134, 134},       {B150, 150},
        {B200, 200},     {B300, 300},     {B600, 600},       {B1200, 1200},     {B1800, 1800},
        {B2400, 2400},   {B4800, 4800},   {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
        {B57600, 57600}, {B115200, 115200}, {B230400, 230400}, {B460800, 460800},
    };
    for (const Entry& e : kSpeeds) {
        if (e.constant == speedConstant) return e.rate;
    }
    return 0;
}

std::unique_ptr<PtyPort> PtyPort::create(std::string& error) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        if (master >= 0) ::close(master);
        return nullptr;
    }
    char name[128];
    if (::ptsname_r(master, name, sizeof name) != 0) {
        error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
        ::close(master);
        return nullptr;
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        error = std::string(name) + ": " + std::strerror(errno);
        ::close(master);
        return nullptr;
    }
    // Raw, so that nothing echoes or rewrites bytes before a computer sets its own modes.
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetspeed(&tio, B19200);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<PtyPort>(new PtyPort(master, slave, name));
}

PtyPort::~PtyPort() {
    ::close(slave_);
    ::close(master_);
}

int PtyPort::speed() {
    termios tio{};
    if (::tcgetattr(slave_, &tio) != 0) return 0;
    return speedFromTermios(::cfgetospeed(&tio));
}

bool PtyPort::echoesOutput() {
    termios tio{};
    return ::tcgetattr(slave_, &tio) == 0 && (tio.c_lflag & ECHO) != 0;
}

void PtyPort::write(std::string_view bytes) {
    if (pending_.size() + bytes.size() > kMaxPending) return;
    pending_.append(bytes);
    flushPending();
}

void PtyPort::flushPending() {
    while (!pending_.empty()) {
        const ssize_t n = ::write(master_, pending_.data(), pending_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // full (EAGAIN) or failing: try again when writable
        pending_.erase(0, static_cast<size_t>(n));
    }
}

void PtyPort::discardUnread() {
    pending_.clear();
    ::tcflush(slave_, TCIFLUSH);
}

void PtyPort::releaseExclusive() { ::ioctl(slave_, TIOCNXCL); }

}  // namespace modemsim
