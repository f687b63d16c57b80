// Assembles command lines from the bytes of the serial line in command mode. Like a real modem it
// hunts for "AT" (either case): bytes before it are noise and dropped; the line runs to CR.
// Backspace (BS or DEL) removes the last character but never the "AT". LF is not part of a line.
// A line longer than kMaxLine characters is cut there and reported as overflowed.
#pragma once

#include <optional>
#include <string>

namespace modemsim {

struct FramedLine {
    std::string text;  // from "AT" up to, not including, CR
    bool overflowed = false;
};

class CommandFramer {
public:
    static constexpr size_t kMaxLine = 255;

    // Feeds one byte; returns the line when this byte (CR) completed one.
    std::optional<FramedLine> feed(char c);
    void reset();
    // True while collecting a line (after "AT"), false while hunting.
    bool inLine() const { return inLine_; }

private:
    bool inLine_ = false;
    bool sawA_ = false;
    bool overflowed_ = false;
    std::string line_;
};

}  // namespace modemsim
