#include "zv/tty_comm_port.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <thread>

#include "win32_errors.h"
#include "win32_system.h"
#include "zv/clock.h"
#include "zv/debug_trace.h"
#include "zv/tty_dcb.h"
#include "zv/tty_read_timeouts.h"

namespace zv {
namespace {

using std::chrono::nanoseconds;
using std::chrono::steady_clock;

// How long closing waits for bytes still on their way out before the old settings (perhaps
// another rate) come back.
constexpr auto kCloseDrainLimit = std::chrono::milliseconds(500);

// Ports still open when the process ends give back their settings and lock files then.
struct OpenPorts {
    std::mutex mutex;
    std::set<TtyCommPort*> ports;
    std::once_flag atExit;
};

OpenPorts& openPorts() {
    static OpenPorts* ports = new OpenPorts;  // outlives every static destructor
    return *ports;
}

void releaseOpenPortsAtExit() {
    OpenPorts& open = openPorts();
    std::lock_guard lock(open.mutex);
    for (TtyCommPort* port : open.ports) port->releaseAtExit();
}

void registerOpenPort(TtyCommPort* port) {
    OpenPorts& open = openPorts();
    std::call_once(open.atExit, [] { std::atexit(releaseOpenPortsAtExit); });
    std::lock_guard lock(open.mutex);
    open.ports.insert(port);
}

void unregisterOpenPort(TtyCommPort* port) {
    OpenPorts& open = openPorts();
    std::lock_guard lock(open.mutex);
    open.ports.erase(port);
}

// A pseudo-terminal has no modem lines: its driver refuses their ioctls with one of these.
bool noSuchLine(int err) { return err == ENOTTY || err == EINVAL; }

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

TtyCommPort::TtyCommPort(int fd, std::unique_ptr<UucpLock> lock, const TtySavedSettings& original, std::string name)
    : fd_(fd),
      wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      name_(std::move(name)),
      original_(original),
      lock_(std::move(lock)),
      opener_(::getpid()) {
    TtyLineSettings line;
    readTtyLine(fd_, line);
    dcb_ = dcbForTtyLine(line);
    registerOpenPort(this);
}

TtyCommPort::~TtyCommPort() { shutdown(); }

void TtyCommPort::onClose() { shutdown(); }

void TtyCommPort::shutdown() {
    std::lock_guard closeLock(closeMutex_);
    if (closed_) return;
    closing_ = true;
    if (wakeFd_ >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
    // Calls still running have seen the wake-up; later ones see closing_ and leave fd_ alone.
    std::scoped_lock calls(readMutex_, writeMutex_, stateMutex_);
    giveBack();
    unregisterOpenPort(this);
    ::close(fd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    closed_ = true;
}

void TtyCommPort::releaseAtExit() {
    // A child forked from the process that opened the port leaves the port to its parent.
    if (::getpid() == opener_) giveBack();
}

void TtyCommPort::giveBack() {
    if (givenBack_.exchange(true)) return;
    auto until = steady_clock::now() + kCloseDrainLimit;
    int queued = 0;
    while (::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0 && steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!restoreTtySettings(fd_, original_)) debugTrace(name_ + ": the tty's settings could not be restored");
    ::ioctl(fd_, TIOCNXCL);
    if (lock_) lock_->release();
}

TtyCommPort::Wait TtyCommPort::waitFor(short events, const std::optional<nanoseconds>& limit) {
    pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
    timespec span{};
    timespec* timeout = nullptr;
    if (limit) {
        int64_t ns = std::max<int64_t>(limit->count(), 0);
        span.tv_sec = static_cast<time_t>(ns / 1000000000);
        span.tv_nsec = static_cast<long>(ns % 1000000000);
        timeout = &span;
    }
    int ready = ::ppoll(fds, 2, timeout, nullptr);
    if (ready < 0) return errno == EINTR ? Wait::Ready : Wait::Failed;  // a signal: look again
    if (ready == 0) return Wait::TimedOut;
    if (fds[1].revents) return Wait::Aborted;
    // Only asked when nothing could be read or written: a hang-up now means the device is gone.
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return Wait::Failed;
    return Wait::Ready;
}

BOOL TtyCommPort::read(void* buffer, DWORD size, DWORD* done) {
    if (done) *done = 0;
    std::lock_guard calls(readMutex_);
    if (closing_) return fail(ERROR_OPERATION_ABORTED);
    COMMTIMEOUTS timeouts;
    {
        std::lock_guard lock(stateMutex_);
        timeouts = timeouts_;
    }
    const TtyReadPlan plan = planTtyRead(timeouts, size, clock());
    char* out = static_cast<char*>(buffer);
    const auto start = steady_clock::now();
    auto lastByte = start;
    DWORD got = 0;
    bool gone = false;
    for (;;) {
        if (got < size) {
            ssize_t n = ::read(fd_, out + got, size - got);
            if (n > 0) {
                got += static_cast<DWORD>(n);
                lastByte = steady_clock::now();
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // A raw tty answers 0 (or EAGAIN) when nothing is there; anything else is a dead device.
            if (n < 0 && errno != EAGAIN) {
                gone = true;
                break;
            }
        }
        const auto now = steady_clock::now();
        TtyReadStep step = nextTtyReadStep(plan, got, size, now - start, now - lastByte);
        if (step.stop) break;
        Wait wait = waitFor(POLLIN, step.wait);
        if (wait == Wait::Aborted) {
            if (done) *done = got;
            return fail(ERROR_OPERATION_ABORTED);
        }
        if (wait == Wait::Failed) {
            gone = true;
            break;
        }
    }
    if (done) *done = got;
    if (gone && got == 0) {
        debugTrace(name_ + ": the device no longer answers");
        return fail(ERROR_GEN_FAILURE);
    }
    return TRUE;
}

BOOL TtyCommPort::write(const void* buffer, DWORD size, DWORD* done) {
    if (done) *done = 0;
    std::lock_guard calls(writeMutex_);
    if (closing_) return fail(ERROR_OPERATION_ABORTED);
    COMMTIMEOUTS timeouts;
    {
        std::lock_guard lock(stateMutex_);
        timeouts = timeouts_;
    }
    const auto limit = ttyWriteLimit(timeouts, size, clock());
    const char* in = static_cast<const char*>(buffer);
    const auto start = steady_clock::now();
    DWORD written = 0;
    while (written < size) {
        ssize_t n = ::write(fd_, in + written, size - written);
        if (n > 0) {
            written += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            if (done) *done = written;
            return fail(ERROR_GEN_FAILURE);
        }
        std::optional<nanoseconds> left;
        if (limit) {
            left = *limit - (steady_clock::now() - start);
            if (*left <= nanoseconds::zero()) break;  // the write time-out: success with fewer bytes
        }
        Wait wait = waitFor(POLLOUT, left);
        if (wait == Wait::Aborted || wait == Wait::Failed) {
            if (done) *done = written;
            return fail(wait == Wait::Aborted ? ERROR_OPERATION_ABORTED : ERROR_GEN_FAILURE);
        }
    }
    if (done) *done = written;
    return TRUE;
}

BOOL TtyCommPort::flush() {
    std::lock_guard calls(writeMutex_);
    if (closing_) return fail(ERROR_INVALID_HANDLE);
    return ::tcdrain(fd_) == 0 ? TRUE : fail(ERROR_GEN_FAILURE);
}

BOOL TtyCommPort::getState(DCB& dcb) {
    std::lock_guard lock(stateMutex_);
    dcb = dcb_;
    return TRUE;
}

BOOL TtyCommPort::setState(const DCB& dcb) {
    TtyLineSettings line;
    DWORD error = 0;
    if (!dcbToTtyLine(dcb, line, error)) return fail(error);
    std::lock_guard lock(stateMutex_);
    if (closing_) return fail(ERROR_INVALID_HANDLE);
    if (!applyTtyLine(fd_, line)) {
        int err = errno;
        debugTrace(name_ + ": the driver refused " + std::to_string(dcb.BaudRate) + " baud, " +
                   std::to_string(dcb.ByteSize) + " data bits");
        return fail(err == EINVAL ? ERROR_INVALID_PARAMETER : ERROR_GEN_FAILURE);
    }
    bool lines = setLine(dcb.fDtrControl == DTR_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, TIOCM_DTR) &&
                 setLine(dcb.fRtsControl == RTS_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, TIOCM_RTS);
    dcb_ = dcb;
    return lines ? TRUE : fail(ERROR_GEN_FAILURE);
}

BOOL TtyCommPort::getTimeouts(COMMTIMEOUTS& timeouts) {
    std::lock_guard lock(stateMutex_);
    timeouts = timeouts_;
    return TRUE;
}

BOOL TtyCommPort::setTimeouts(const COMMTIMEOUTS& timeouts) {
    std::lock_guard lock(stateMutex_);
    timeouts_ = timeouts;
    return TRUE;
}

bool TtyCommPort::setLine(int request, int bits) {
    return ::ioctl(fd_, request, &bits) == 0 || noSuchLine(errno);
}

BOOL TtyCommPort::escape(DWORD function) {
    std::lock_guard lock(stateMutex_);
    if (closing_) return fail(ERROR_INVALID_HANDLE);
    bool ok;
    switch (function) {
        case SETDTR: ok = setLine(TIOCMBIS, TIOCM_DTR); break;
        case CLRDTR: ok = setLine(TIOCMBIC, TIOCM_DTR); break;
        case SETRTS: ok = setLine(TIOCMBIS, TIOCM_RTS); break;
        case CLRRTS: ok = setLine(TIOCMBIC, TIOCM_RTS); break;
        case SETBREAK: ok = ::ioctl(fd_, TIOCSBRK) == 0 || noSuchLine(errno); break;
        case CLRBREAK: ok = ::ioctl(fd_, TIOCCBRK) == 0 || noSuchLine(errno); break;
        case SETXOFF: ok = ::tcflow(fd_, TCOOFF) == 0; break;
        case SETXON: ok = ::tcflow(fd_, TCOON) == 0; break;
        case RESETDEV: ok = true; break;  // only printers can be reset
        default: return fail(ERROR_INVALID_PARAMETER);
    }
    return ok ? TRUE : fail(ERROR_GEN_FAILURE);
}

BOOL TtyCommPort::purge(DWORD flags) {
    constexpr DWORD known = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;
    if (flags == 0 || (flags & ~known)) return fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(stateMutex_);
    if (closing_) return fail(ERROR_INVALID_HANDLE);
    bool rx = flags & PURGE_RXCLEAR, tx = flags & PURGE_TXCLEAR;
    if (!rx && !tx) return TRUE;
    int queue = rx && tx ? TCIOFLUSH : rx ? TCIFLUSH : TCOFLUSH;
    return ::tcflush(fd_, queue) == 0 ? TRUE : fail(ERROR_GEN_FAILURE);
}

BOOL TtyCommPort::clearError(DWORD* errors, COMSTAT* stat) {
    std::lock_guard lock(stateMutex_);
    if (closing_) return fail(ERROR_INVALID_HANDLE);
    int in = 0, out = 0;
    if (::ioctl(fd_, FIONREAD, &in) != 0 || ::ioctl(fd_, TIOCOUTQ, &out) != 0) return fail(ERROR_GEN_FAILURE);
    if (errors) *errors = 0;
    if (stat) {
        *stat = COMSTAT{};
        stat->cbInQue = static_cast<DWORD>(in);
        stat->cbOutQue = static_cast<DWORD>(out);
    }
    return TRUE;
}

BOOL TtyCommPort::modemStatus(DWORD* status) {
    if (!status) return fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(stateMutex_);
    if (closing_) return fail(ERROR_INVALID_HANDLE);
    int bits = 0;
    if (::ioctl(fd_, TIOCMGET, &bits) != 0) {
        if (!noSuchLine(errno)) return fail(ERROR_GEN_FAILURE);
        bits = TIOCM_CTS | TIOCM_DSR;
    }
    *status = ((bits & TIOCM_CTS) ? MS_CTS_ON : 0) | ((bits & TIOCM_DSR) ? MS_DSR_ON : 0) |
              ((bits & TIOCM_RI) ? MS_RING_ON : 0) | ((bits & TIOCM_CD) ? MS_RLSD_ON : 0);
    return TRUE;
}

}  // namespace zv
