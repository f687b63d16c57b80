// MdmAtCmd: one serial AT-command channel. It opens and configures the port, sends one command
// line, polls for the reply in fixed 250 ms steps and decides from the gathered reply whether the
// modem answered "OK" or "ERROR". It knows nothing of individual commands (see the command
// functions), and it is used by one thread at a time, without locks.
//
// Every wait goes through Sleep (the layer's clock), and every port access through the Win32
// serial functions, so a test drives it with a fake port and a fake clock.
#pragma once

#include <string>

#include "modemlink/channel_trace.h"
#include "modemlink/modem_constants.h"
#include "win32_types.h"

// The three programs carry the channel with small differences, chosen when the object is made:
//
//                                  Zurazed       Toolkit              Vedazad32
//   open raises DTR, waits 200 ms  yes           no                   no
//   open makes the trace file      never         when asked           when asked
//   command running out of time    fails         succeeds             fails
//   setBaudRate                    reprograms    reprograms           only records the rate
enum class ChannelBuild { Zurazed, Toolkit, Vedazad32 };

class MdmAtCmd {
public:
    explicit MdmAtCmd(ChannelBuild build);
    ~MdmAtCmd();
    MdmAtCmd(const MdmAtCmd&) = delete;
    MdmAtCmd& operator=(const MdmAtCmd&) = delete;

    ChannelBuild build() const { return build_; }
    bool isOpen() const { return port_ != INVALID_HANDLE_VALUE; }

    // Opens the port ("COM1") exclusively at the rate with 8N1 framing and the channel's read
    // time-outs. Returns 1 also when the channel is already open (then nothing changes), 0 when
    // the port cannot be opened or refuses its settings (the channel stays closed).
    int open(const char* portName, bool trace, DWORD baudRate);
    // Sets the rate (8N1) on the open port; 1 when the port accepted it. The port stays open
    // either way. The Vedazad32 build only records the rate and returns 1.
    int setBaudRate(DWORD rate);
    // The rate last given to open or setBaudRate.
    DWORD baudRate() const { return baudRate_; }
    // Closes the port and the trace file; harmless on a closed channel.
    void close();

    // Sends the text (which carries its own terminator; it must be shorter than 100 characters)
    // and polls every 250 ms for time-out / 250 reads. 1 when "OK" arrives before the time-out
    // and no "ERROR" came with it; the reply stays readable through getResponse.
    int command(const char* text, DWORD timeoutMs);
    // Writes the text without awaiting a reply; 1 when all its bytes were written.
    int send(const char* text);
    // Polls until at least minLength reply bytes arrived; 1 then, 0 after time-out / 250 + 1 reads.
    int waitResponse(DWORD timeoutMs, DWORD minLength);
    // Copies min(size - 1, reply length) bytes and a terminator; returns the bytes copied
    // (0 and nothing copied when size is below 2).
    int getResponse(char* buffer, int size) const;
    int scanResponseOK();
    int scanResponseError() const;

    // Writes one line to the trace file when the channel has one.
    void trace(const std::string& message) { trace_.write(message); }

    // The reply gathered by the last command or waitResponse (terminated).
    const char* response() const { return response_; }
    DWORD responseLength() const { return responseLength_; }

private:
    // One polling read: appends up to kPollReadSize bytes to the reply. Bytes beyond what the
    // buffer holds are read from the line but dropped. Returns the bytes read from the line and
    // puts them in `chunk`.
    DWORD pollRead(char* chunk);
    void traceChunk(const char* chunk, DWORD count);
    static DWORD commandLength(const char* text);

    ChannelBuild build_;
    HANDLE port_ = INVALID_HANDLE_VALUE;
    DWORD responseLength_ = 0;
    char response_[mdm::kResponseBufferSize] = {};
    mdm::ChannelTrace trace_;
    DWORD baudRate_ = 0;
};
