#include "serial_client.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace modemsim::systest {

namespace {

speed_t speedConstant(int speed) {
    switch (speed) {
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        default: return B0;
    }
}

}  // namespace

SerialClient::SerialClient(const std::string& path, int speed) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0) setSpeed(speed);
}

SerialClient::~SerialClient() {
    if (fd_ >= 0) ::close(fd_);
}

void SerialClient::setSpeed(int speed) {
    termios tio{};
    ::tcgetattr(fd_, &tio);
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&tio, speedConstant(speed));
    ::cfsetospeed(&tio, speedConstant(speed));
    ::tcsetattr(fd_, TCSANOW, &tio);
}

bool SerialClient::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd pfd{fd_, POLLOUT, 0};
            if (::poll(&pfd, 1, 2000) <= 0) return false;
            continue;
        }
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string SerialClient::readUntil(std::string_view text, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + timeout;
    std::string got;
    while (got.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        pollfd pfd{fd_, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(left)) <= 0) continue;
        got += readWaiting();
    }
    return got;
}

bool SerialClient::setExclusive() { return ::ioctl(fd_, TIOCEXCL) == 0; }

int SerialClient::exclusive() {
    int flag = 0;
    return ::ioctl(fd_, TIOCGEXCL, &flag) == 0 ? flag : -1;
}

std::string SerialClient::readWaiting() {
    std::string got;
    char buffer[1024];
    ssize_t n;
    while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<size_t>(n));
    return got;
}

}  // namespace modemsim::systest
