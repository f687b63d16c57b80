// CreateFileA("COMn") on a real port: the tty that the root's dosdevices/comN points to.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "win32_errors.h"
#include "zv/comm_port.h"
#include "zv/debug_trace.h"
#include "zv/paths.h"
#include "zv/root.h"
#include "zv/tty_comm_port.h"
#include "zv/tty_line_settings.h"
#include "zv/tty_port_lock.h"

namespace zv {
namespace {
namespace fs = std::filesystem;

class OwnedFd {
public:
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

DWORD openErrorToWin32(int err) {
    switch (err) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case EIO:  // a pseudo-terminal whose other side is gone
        case EISDIR:
        case ENOTDIR:
            return ERROR_FILE_NOT_FOUND;
        case EBUSY:  // held exclusively (TIOCEXCL) by another program
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        default:
            return ERROR_GEN_FAILURE;
    }
}

}  // namespace

std::shared_ptr<CommPort> openTtyCommPort(int number, DWORD& error) {
    const std::string name = "COM" + std::to_string(number);
    auto refuse = [&](DWORD code, const std::string& why) -> std::shared_ptr<CommPort> {
        debugTrace(name + ": " + why);
        error = code;
        return nullptr;
    };

    const fs::path devices = currentRoot().dosDevices();
    auto entry = findEntryNoCase(devices, "com" + std::to_string(number));
    if (!entry) return refuse(ERROR_FILE_NOT_FOUND, "not mapped in " + devices.string());
    std::error_code ec;
    const fs::path device = fs::canonical(devices / *entry, ec);
    if (ec) return refuse(ERROR_FILE_NOT_FOUND, (devices / *entry).string() + " leads nowhere (" + ec.message() + ")");

    // Non-blocking: neither the open (waiting for carrier) nor any read or write may block
    // beyond the port's time-outs.
    OwnedFd fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        int err = errno;
        return refuse(openErrorToWin32(err), device.string() + ": " + std::strerror(err));
    }
    if (!::isatty(fd.get())) return refuse(ERROR_FILE_NOT_FOUND, device.string() + " is not a serial device");

    // The lock on the device keeps the suite's programs apart, root or not (TIOCEXCL does not
    // stop root); the UUCP lock file keeps other serial programs out and is honoured in turn.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        return refuse(err == EWOULDBLOCK ? ERROR_ACCESS_DENIED : ERROR_GEN_FAILURE,
                      device.string() + " is in use by another program");
    }
    DWORD lockError = 0;
    auto lock = UucpLock::acquire(device, lockError);
    if (!lock) return refuse(lockError, device.string() + " is locked by another program");

    TtySavedSettings original;
    if (!saveTtySettings(fd.get(), original) || !makeTtyRaw(fd.get())) {
        int err = errno;
        return refuse(ERROR_GEN_FAILURE, device.string() + ": " + std::strerror(err));
    }
    // Other openers that are not root now get EBUSY at once.
    ::ioctl(fd.get(), TIOCEXCL);
    return std::make_shared<TtyCommPort>(fd.release(), std::move(lock), original, name);
}

}  // namespace zv
