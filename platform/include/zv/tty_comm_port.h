// A serial port on a tty (a real port or a pseudo-terminal): the object behind a COM handle that
// zv::openTtyCommPort hands out.
//
// The port owns the open tty (non-blocking, with an exclusive advisory lock on it), the UUCP lock
// file of the device and the terminal settings found at open. Closing the last handle (or the
// end of the process) puts those settings back and gives up both locks.
//
// ReadFile and WriteFile are synchronous and follow the port's COMMTIMEOUTS (tty_read_timeouts.h).
// One thread may read while another writes. Closing the handle while another thread is blocked
// in ReadFile or WriteFile ends that call with ERROR_OPERATION_ABORTED.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "zv/comm_port.h"
#include "zv/tty_line_settings.h"
#include "zv/tty_port_lock.h"

namespace zv {

class TtyCommPort : public CommPort {
public:
    // Takes over `fd` (an open tty, already locked and put into raw mode), the device's lock file
    // and the settings to restore. `name` names the port in the debug trace ("COM3").
    TtyCommPort(int fd, std::unique_ptr<UucpLock> lock, const TtySavedSettings& original, std::string name);
    ~TtyCommPort() override;
    TtyCommPort(const TtyCommPort&) = delete;
    TtyCommPort& operator=(const TtyCommPort&) = delete;

    // ReadFile: see tty_read_timeouts.h. Fails with ERROR_GEN_FAILURE when the device is gone
    // (a pseudo-terminal whose other side was closed, an unplugged adapter) and nothing was read.
    BOOL read(void* buffer, DWORD size, DWORD* done) override;
    // WriteFile: writes every byte, or as many as the write total time-out allowed (success with
    // fewer bytes, as a serial write that times out).
    BOOL write(const void* buffer, DWORD size, DWORD* done) override;
    // FlushFileBuffers: waits until the output has been sent.
    BOOL flush() override;
    BOOL getState(DCB& dcb) override;
    // Rate, byte size, parity, stop bits, parity check and flow control go to the tty; DTR and RTS
    // follow fDtrControl and fRtsControl; the other fields are kept and read back as set. Fails
    // with ERROR_INVALID_PARAMETER (see tty_dcb.h) or when the driver refuses, changing nothing.
    BOOL setState(const DCB& dcb) override;
    BOOL getTimeouts(COMMTIMEOUTS& timeouts) override;
    BOOL setTimeouts(const COMMTIMEOUTS& timeouts) override;
    // SETDTR, CLRDTR, SETRTS, CLRRTS, SETBREAK, CLRBREAK, SETXOFF, SETXON, RESETDEV. A
    // pseudo-terminal has no modem lines; changing them there succeeds and does nothing.
    BOOL escape(DWORD function) override;
    // PURGE_RXCLEAR / PURGE_TXCLEAR discard the queues; the abort flags have nothing to abort
    // (there is no overlapped I/O). Any other bit, or none, is ERROR_INVALID_PARAMETER.
    BOOL purge(DWORD flags) override;
    // No line errors are reported (the tty delivers bytes with framing or parity errors as they
    // came); cbInQue and cbOutQue are the bytes waiting in the tty's queues.
    BOOL clearError(DWORD* errors, COMSTAT* stat) override;
    // CTS, DSR, RING and RLSD as the port reports them; a pseudo-terminal, which has no lines,
    // reports CTS and DSR on (a device that is present and ready, without carrier).
    BOOL modemStatus(DWORD* status) override;
    void onClose() override;

    // The end of the process: put the settings back and remove the lock file without waiting for
    // calls still running on other threads.
    void releaseAtExit();

private:
    enum class Wait { Ready, TimedOut, Aborted, Failed };
    Wait waitFor(short events, const std::optional<std::chrono::nanoseconds>& limit);
    bool setLine(int request, int bits);
    void shutdown();
    void giveBack();

    int fd_;
    int wakeFd_;  // signalled by onClose to end blocked calls
    std::string name_;
    TtySavedSettings original_;
    std::unique_ptr<UucpLock> lock_;
    pid_t opener_;

    std::mutex stateMutex_;  // dcb_, timeouts_, and every use of fd_ but reading and writing
    std::mutex readMutex_;
    std::mutex writeMutex_;
    std::mutex closeMutex_;
    DCB dcb_{};
    COMMTIMEOUTS timeouts_{};
    std::atomic<bool> closing_{false};
    std::atomic<bool> givenBack_{false};
    bool closed_ = false;  // under closeMutex_
};

}  // namespace zv
