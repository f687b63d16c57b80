// A serial port for tests: every ReadFile hands out the next scripted chunk (or nothing), every
// WriteFile is recorded, and the line settings are kept as set. Pair it with FakeClock to check
// timing rules by counting reads and sleeps.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "zv/comm_port.h"

namespace zv {

class FakeCommPort : public CommPort {
public:
    FakeCommPort();

    // Script: each queued chunk is what one read returns (cut to the read's size; the rest stays
    // for the next read). An empty chunk is a read that returns nothing. With the queue empty a
    // read returns nothing.
    void queueRead(const std::string& chunk);
    // Called after each write with the bytes written; may queue replies.
    std::function<void(FakeCommPort& port, const std::string& written)> onWrite;
    // Make the next setState / setTimeouts fail.
    bool failSetState = false;
    bool failSetTimeouts = false;
    // A write that accepts only this many bytes (negative: all).
    int shortWrite = -1;

    std::vector<std::string> writes();
    std::vector<DWORD> readSizes();   // the size asked for by each read, in order
    int readCount();
    // Everything that happened, in order: "read 100 -> 4", "write AT\r", "setState 19200",
    // "setTimeouts", "escape 5", "purge 8", "close".
    std::vector<std::string> events();
    size_t pendingReads();
    DCB dcb();
    COMMTIMEOUTS timeouts();
    bool closed();

    BOOL read(void* buffer, DWORD size, DWORD* done) override;
    BOOL write(const void* buffer, DWORD size, DWORD* done) override;
    BOOL getState(DCB& dcb) override;
    BOOL setState(const DCB& dcb) override;
    BOOL getTimeouts(COMMTIMEOUTS& timeouts) override;
    BOOL setTimeouts(const COMMTIMEOUTS& timeouts) override;
    BOOL escape(DWORD function) override;
    BOOL purge(DWORD flags) override;
    BOOL clearError(DWORD* errors, COMSTAT* stat) override;
    BOOL modemStatus(DWORD* status) override;
    void onClose() override;
    ~FakeCommPort() override;

private:
    std::recursive_mutex mutex_;
    std::deque<std::string> script_;
    std::vector<std::string> writes_;
    std::vector<DWORD> readSizes_;
    std::vector<std::string> events_;
    DCB dcb_{};
    COMMTIMEOUTS timeouts_{};
    bool closed_ = false;
};

}  // namespace zv
