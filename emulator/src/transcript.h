// The transcript: one line per event, flushed at once so a test can follow it while the emulator
// runs:
//     SECONDS KIND SPEED "BYTES"
// SECONDS is the time since the emulator started, with three decimals; SPEED is the port speed
// the event happened at (0 when it does not apply); BYTES are escaped as in text_escape.h (\r \n
// \t \\ \" and \xHH). Kinds:
//     rx      bytes received from the computer, in the modem's speed
//     ignore  bytes received at a speed the modem does not accept (it does nothing with them)
//     cmd     a complete command line, as the modem understood it
//     tx      bytes sent to the computer
//     drop    bytes the modem would have sent, not written because the port speed had changed
//             or the port was closed
//     note    what the modem did or why (rule used, call connected, port opened, ...)
//     udp-rx  a datagram received on the link; the number is the sender's UDP port
//     udp-tx  a datagram sent on the link; the number is the receiver's UDP port
//     udp-drop  a datagram that was due but not sent (silence, or the call ended first)
// Lines starting with '#' are comments (the header).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "clock.h"

namespace modemsim {

class Transcript {
public:
    virtual ~Transcript() = default;
    virtual void record(Millis now, std::string_view kind, int speed, std::string_view bytes) = 0;
    void note(Millis now, std::string_view text) { record(now, "note", 0, text); }
};

std::string formatTranscriptLine(Millis now, std::string_view kind, int speed, std::string_view bytes);

class FileTranscript : public Transcript {
public:
    // Takes ownership of file.
    explicit FileTranscript(std::FILE* file) : file_(file) {}
    ~FileTranscript() override;
    FileTranscript(const FileTranscript&) = delete;
    FileTranscript& operator=(const FileTranscript&) = delete;

    void comment(std::string_view text);
    void record(Millis now, std::string_view kind, int speed, std::string_view bytes) override;

private:
    std::FILE* file_;
};

}  // namespace modemsim
