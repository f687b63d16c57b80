#include "zv/fake_comm_port.h"

#include <cstring>

#include "win32_errors.h"
#include "win32_system.h"

namespace zv {

FakeCommPort::FakeCommPort() {
    dcb_.DCBlength = sizeof(DCB);
    dcb_.BaudRate = CBR_9600;
    dcb_.fBinary = 1;
    dcb_.ByteSize = 7;
    dcb_.Parity = EVENPARITY;
    dcb_.StopBits = ONESTOPBIT;
    dcb_.fDtrControl = DTR_CONTROL_ENABLE;
    dcb_.fRtsControl = RTS_CONTROL_ENABLE;
}

FakeCommPort::~FakeCommPort() = default;

void FakeCommPort::onClose() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    events_.push_back("close");
}

void FakeCommPort::queueRead(const std::string& chunk) {
    std::lock_guard lock(mutex_);
    script_.push_back(chunk);
}

std::vector<std::string> FakeCommPort::writes() {
    std::lock_guard lock(mutex_);
    return writes_;
}
std::vector<DWORD> FakeCommPort::readSizes() {
    std::lock_guard lock(mutex_);
    return readSizes_;
}
int FakeCommPort::readCount() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(readSizes_.size());
}
std::vector<std::string> FakeCommPort::events() {
    std::lock_guard lock(mutex_);
    return events_;
}
size_t FakeCommPort::pendingReads() {
    std::lock_guard lock(mutex_);
    return script_.size();
}
DCB FakeCommPort::dcb() {
    std::lock_guard lock(mutex_);
    return dcb_;
}
COMMTIMEOUTS FakeCommPort::timeouts() {
    std::lock_guard lock(mutex_);
    return timeouts_;
}
bool FakeCommPort::closed() {
    std::lock_guard lock(mutex_);
    return closed_;
}

BOOL FakeCommPort::read(void* buffer, DWORD size, DWORD* done) {
    std::lock_guard lock(mutex_);
    readSizes_.push_back(size);
    DWORD n = 0;
    if (!script_.empty()) {
        std::string& front = script_.front();
        n = static_cast<DWORD>(std::min<size_t>(size, front.size()));
        std::memcpy(buffer, front.data(), n);
        if (n < front.size()) {
            front.erase(0, n);
        } else {
            script_.pop_front();
        }
    }
    events_.push_back("read " + std::to_string(size) + " -> " + std::to_string(n));
    if (done) *done = n;
    return TRUE;
}

BOOL FakeCommPort::write(const void* buffer, DWORD size, DWORD* done) {
    std::string bytes(static_cast<const char*>(buffer), size);
    std::function<void(FakeCommPort&, const std::string&)> hook;
    DWORD accepted = size;
    {
        std::lock_guard lock(mutex_);
        if (shortWrite >= 0 && static_cast<DWORD>(shortWrite) < size) accepted = static_cast<DWORD>(shortWrite);
        bytes.resize(accepted);
        writes_.push_back(bytes);
        events_.push_back("write " + bytes);
        hook = onWrite;
    }
    if (done) *done = accepted;
    if (hook) hook(*this, bytes);
    return TRUE;
}

BOOL FakeCommPort::getState(DCB& dcb) {
    std::lock_guard lock(mutex_);
    dcb = dcb_;
    return TRUE;
}

BOOL FakeCommPort::setState(const DCB& dcb) {
    std::lock_guard lock(mutex_);
    events_.push_back("setState " + std::to_string(dcb.BaudRate));
    if (failSetState) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    dcb_ = dcb;
    return TRUE;
}

BOOL FakeCommPort::getTimeouts(COMMTIMEOUTS& timeouts) {
    std::lock_guard lock(mutex_);
    timeouts = timeouts_;
    return TRUE;
}

BOOL FakeCommPort::setTimeouts(const COMMTIMEOUTS& timeouts) {
    std::lock_guard lock(mutex_);
    events_.push_back("setTimeouts");
    if (failSetTimeouts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    timeouts_ = timeouts;
    return TRUE;
}

BOOL FakeCommPort::escape(DWORD function) {
    std::lock_guard lock(mutex_);
    events_.push_back("escape " + std::to_string(function));
    return TRUE;
}

BOOL FakeCommPort::purge(DWORD flags) {
    std::lock_guard lock(mutex_);
    events_.push_back("purge " + std::to_string(flags));
    if (flags & PURGE_RXCLEAR) script_.clear();
    return TRUE;
}

BOOL FakeCommPort::clearError(DWORD* errors, COMSTAT* stat) {
    std::lock_guard lock(mutex_);
    if (errors) *errors = 0;
    if (stat) {
        std::memset(stat, 0, sizeof *stat);
        stat->cbInQue = script_.empty() ? 0 : static_cast<DWORD>(script_.front().size());
    }
    return TRUE;
}

BOOL FakeCommPort::modemStatus(DWORD* status) {
    if (status) *status = MS_CTS_ON | MS_DSR_ON;
    return TRUE;
}

}  // namespace zv
