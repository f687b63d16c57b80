// The channel trace: a plain text file of everything one serial channel sends and receives,
// for diagnosing a modem that answers unexpectedly. No program of the suite switches it on.
#pragma once

#include <string>

#include "win32_types.h"

namespace mdm {

inline constexpr const char kTraceFileName[] = "PimMdmLog.txt";   // in the current directory

class ChannelTrace {
public:
    ChannelTrace() = default;
    ~ChannelTrace() { close(); }
    ChannelTrace(const ChannelTrace&) = delete;
    ChannelTrace& operator=(const ChannelTrace&) = delete;

    // Creates the file empty (an existing one is emptied). When it cannot be created the channel
    // works on without a trace.
    void open();
    void close();
    bool isOpen() const { return file_ != INVALID_HANDLE_VALUE; }

    // Writes the message and CR LF when the file is open; write failures are ignored. A message
    // longer than kTraceMessageMax characters is cut to its first kTraceMessageMax characters.
    void write(const std::string& message);

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

// "%02X " for each byte: the hex groups of the trace's read and scan lines.
std::string hexGroups(const char* bytes, size_t count);

}  // namespace mdm
