// The pseudo-terminal the modem sits on. The emulator keeps the slave side open for its whole
// life: the master then never reads EIO when the computer closes the port, and tcgetattr on the
// slave tells the speed the computer set. The slave is never read (that would steal the
// computer's input) and never locked (the computer's port open takes the locks).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "port_io.h"

namespace modemsim {

class PtyPort : public PortIo {
public:
    // Opens a new pty in raw mode; nullptr with error on failure.
    static std::unique_ptr<PtyPort> create(std::string& error);
    ~PtyPort() override;
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    int masterFd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    int speed() override;
    bool echoesOutput() override;
    // Writes what it can at once and keeps the rest for flushPending (bounded: a computer that
    // never reads loses the overflow, as a real line would).
    void write(std::string_view bytes) override;
    void flushPending();
    bool hasPending() const { return !pending_.empty(); }

    // Forgets replies nobody read (on a close, and before a new client's first byte).
    void discardUnread();
    // Clears an exclusive mode (TIOCEXCL) the computer's side may have set: this process keeps
    // the tty open, so the last close that would clear it never comes.
    void releaseExclusive();

private:
    PtyPort(int master, int slave, std::string path) : master_(master), slave_(slave), slavePath_(std::move(path)) {}

    int master_;
    int slave_;
    std::string slavePath_;
    std::string pending_;
};

// Numeric bit/s of a termios speed constant; 0 for B0 or unknown.
int speedFromTermios(unsigned int speedConstant);

}  // namespace modemsim
