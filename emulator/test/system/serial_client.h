// The computer's side of the serial line, with plain termios.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace modemsim::systest {

class SerialClient {
public:
    // Opens the device (through the dosdevices link) raw, 8N1, at the speed.
    SerialClient(const std::string& path, int speed);
    ~SerialClient();
    SerialClient(const SerialClient&) = delete;
    SerialClient& operator=(const SerialClient&) = delete;

    bool ok() const { return fd_ >= 0; }
    void setSpeed(int speed);
    bool write(std::string_view bytes);
    // Reads until the text has arrived or the time-out passed; returns everything read.
    std::string readUntil(std::string_view text, std::chrono::milliseconds timeout);
    // TIOCEXCL on the device; the flag as TIOCGEXCL reads it (-1 on failure).
    bool setExclusive();
    int exclusive();
    // Whatever is waiting now, without waiting.
    std::string readWaiting();

private:
    int fd_ = -1;
};

}  // namespace modemsim::systest
