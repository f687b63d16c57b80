#include "modemlink/mdm_at_cmd.h"

#include <cstring>

#include "modemlink/reply_framing.h"
#include "text_format.h"
#include "win32.h"

using namespace mdm;

MdmAtCmd::MdmAtCmd(ChannelBuild build) : build_(build) {}

MdmAtCmd::~MdmAtCmd() { close(); }

int MdmAtCmd::open(const char* portName, bool trace, DWORD baudRate) {
    if (port_ != INVALID_HANDLE_VALUE) return 1;
    HANDLE port = CreateFileA(portName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return 0;

    if (build_ == ChannelBuild::Zurazed) {
        EscapeCommFunction(port, SETDTR);
        Sleep(kDtrSettleMs);
    }

    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    bool ok = GetCommState(port, &dcb);
    if (ok) {
        // Speed and 8N1 only: flow control and character handling stay as the driver has them.
        dcb.BaudRate = baudRate;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        ok = SetCommState(port, &dcb);
    }
    COMMTIMEOUTS timeouts{};
    if (ok) ok = GetCommTimeouts(port, &timeouts);
    if (ok) {
        // A read returns 10 ms after the data stops, and never later than 20 ms + 1 ms per byte asked.
        timeouts.ReadIntervalTimeout = kReadIntervalTimeoutMs;
        timeouts.ReadTotalTimeoutMultiplier = kReadTotalMultiplierMs;
        timeouts.ReadTotalTimeoutConstant = kReadTotalConstantMs;
        timeouts.WriteTotalTimeoutMultiplier = kWriteTotalMultiplierMs;
        timeouts.WriteTotalTimeoutConstant = kWriteTotalConstantMs;
        ok = SetCommTimeouts(port, &timeouts);
    }
    if (!ok) {
        CloseHandle(port);
        return 0;
    }
    port_ = port;
    baudRate_ = baudRate;
    if (trace && build_ != ChannelBuild::Zurazed) trace_.open();
    return 1;
}

int MdmAtCmd::setBaudRate(DWORD rate) {
    if (build_ == ChannelBuild::Vedazad32) {
        baudRate_ = rate;
        return 1;
    }
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port_, &dcb)) return 0;
    dcb.BaudRate = rate;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    if (!SetCommState(port_, &dcb)) return 0;
    baudRate_ = rate;
    return 1;
}

void MdmAtCmd::close() {
    if (port_ != INVALID_HANDLE_VALUE) {
        CloseHandle(port_);
        port_ = INVALID_HANDLE_VALUE;
    }
    trace_.close();
}

DWORD MdmAtCmd::commandLength(const char* text) {
    DWORD length = 0;
    while (text && text[length] && length < static_cast<DWORD>(kMaxCommandLength)) ++length;
    return length;
}

DWORD MdmAtCmd::pollRead(char* chunk) {
    DWORD count = 0;
    if (!ReadFile(port_, chunk, kPollReadSize, &count, nullptr)) count = 0;
    return count;
}

void MdmAtCmd::traceChunk(const char* chunk, DWORD count) {
    if (count > 0)
        trace_.write("Has Read - " + hexGroups(chunk, count));
    else
        trace_.write("Read nothing\r\n");
}

namespace {

// Appends what fits: the reply never grows past the buffer (its last byte is the terminator).
void appendReply(char* response, DWORD& length, const char* chunk, DWORD count) {
    DWORD room = static_cast<DWORD>(kResponseBufferSize - 1) - length;
    DWORD kept = count < room ? count : room;
    std::memcpy(response + length, chunk, kept);
    length += kept;
    response[length] = 0;
}

}  // namespace

int MdmAtCmd::command(const char* text, DWORD timeoutMs) {
    {
        // Whatever is waiting on the line belongs to no command of ours.
        char discard[kDiscardReadSize];
        DWORD discarded = 0;
        ReadFile(port_, discard, kDiscardReadSize, &discarded, nullptr);
    }

    DWORD length = commandLength(text);
    DWORD written = 0;
    if (length < static_cast<DWORD>(kMaxCommandLength)) WriteFile(port_, text, length, &written, nullptr);
    trace_.write(formatText("Send string (%d) - %s", static_cast<int>(length), text ? text : ""));
    if (written < length) return 0;

    responseLength_ = 0;
    response_[0] = 0;
    // A time-out below one step still gives one (unexamined) read rather than an endless loop.
    DWORD ticks = timeoutMs / kPollStepMs;
    if (ticks == 0) ticks = 1;
    for (;;) {
        Sleep(kPollStepMs);
        char chunk[kPollReadSize];
        DWORD count = pollRead(chunk);
        traceChunk(chunk, count);
        // A NUL would end the text early; the reply is searched and parsed as one string.
        for (DWORD i = 0; i < count; ++i)
            if (chunk[i] == 0) chunk[i] = ' ';
        appendReply(response_, responseLength_, chunk, count);
        --ticks;
        trace_.write(formatText("Got respond - %s", response_));
        // The chunk of the last step is not examined.
        if (ticks == 0) return build_ == ChannelBuild::Toolkit ? 1 : 0;
        if (scanResponseError()) return 0;
        if (scanResponseOK()) break;
    }
    trace_.write(formatText("%s at wait count %d", text ? text : "", static_cast<int>(ticks)));
    return 1;
}

int MdmAtCmd::send(const char* text) {
    DWORD length = commandLength(text);
    responseLength_ = 0;
    response_[0] = 0;
    DWORD written = 0;
    if (length < static_cast<DWORD>(kMaxCommandLength)) WriteFile(port_, text, length, &written, nullptr);
    trace_.write(formatText("MdmAtCmd::send byte to send %d", static_cast<int>(length)));
    trace_.write(text ? text : "");
    trace_.write(formatText("cmd string: %s, byte sent: %d", text ? text : "", static_cast<int>(written)));
    return written >= length ? 1 : 0;
}

int MdmAtCmd::waitResponse(DWORD timeoutMs, DWORD minLength) {
    responseLength_ = 0;
    response_[0] = 0;
    DWORD ticks = timeoutMs / kPollStepMs + 1;
    for (;;) {
        Sleep(kPollStepMs);
        char chunk[kPollReadSize];
        DWORD count = pollRead(chunk);
        appendReply(response_, responseLength_, chunk, count);
        --ticks;
        trace_.write(formatText("waitResponse tick %d, len %d - %s", static_cast<int>(ticks),
                                static_cast<int>(responseLength_), response_));
        if (ticks == 0) return 0;
        if (responseLength_ >= minLength) return 1;
    }
}

int MdmAtCmd::getResponse(char* buffer, int size) const {
    if (!buffer || size < 2) return 0;
    DWORD n = static_cast<DWORD>(size - 1);
    if (responseLength_ < n) n = responseLength_;
    std::memcpy(buffer, response_, n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

int MdmAtCmd::scanResponseOK() {
    trace_.write("scanResponseOK :\r\n");
    trace_.write(hexGroups(response_, responseLength_));
    trace_.write(formatText("tcRes:%s, len %d", response_, static_cast<int>(std::strlen(response_))));
    bool found = replyHasOk(response_);
    trace_.write(found ? "scanResponseOK returns TRUE" : "scanResponseOK returns FALSE");
    return found ? 1 : 0;
}

int MdmAtCmd::scanResponseError() const { return replyHasError(response_) ? 1 : 0; }
