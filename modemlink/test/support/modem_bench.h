// A bench for the modem layer's unit tests: a fake clock and fake serial ports installed for the
// test's life, a scripted modem behind each port, and one timeline of everything that happened
// (port events and sleeps, in order).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modemlink/progress_sink.h"
#include "zv/clock.h"
#include "zv/fake_comm_port.h"

namespace mltest {

// One answer of the scripted modem: a write of exactly `command` queues `reply` for the next read
// (a command ending in '*' matches every write that begins with the text before it). With
// onlyAtBaud set, the rule holds only while the port runs at that speed.
struct ModemRule {
    std::string command;
    std::string reply;
    DWORD onlyAtBaud = 0;
};

class ModemBench {
public:
    ModemBench();
    ~ModemBench();
    ModemBench(const ModemBench&) = delete;
    ModemBench& operator=(const ModemBench&) = delete;

    // Makes COMn exist (absent ports fail to open with ERROR_FILE_NOT_FOUND) and returns it.
    std::shared_ptr<zv::FakeCommPort> addPort(int number);
    // Puts a modem answering by the rules on COMn (the port is added when needed). Writes that
    // match no rule get no answer. A custom handler, when given, sees each write first and
    // returns true when it answered it.
    using Handler = std::function<bool(zv::FakeCommPort& port, const std::string& written)>;
    std::shared_ptr<zv::FakeCommPort> addModem(int number, std::vector<ModemRule> rules, Handler custom = nullptr);

    // Sinks that write "progress N" and "status TEXT" into the timeline.
    ProgressSink* progress() { return &progress_; }
    StatusSink* status() { return &status_; }
    std::vector<int> positions() const { return progress_.positions; }
    std::vector<std::string> statusTexts() const { return status_.texts; }
    std::vector<int> statusIds() const { return status_.ids; }

    zv::FakeClock& clock() { return clock_; }

    // Everything, in order: "open COM3", the ports' events ("write AT\r\n", "read 100 -> 6",
    // "setState 19200", "escape 5", "close", ...) and "sleep N".
    std::vector<std::string> timeline();
    // The timeline without reads and without the channel's 250 ms polling sleeps: the commands,
    // pauses and port settings of a sequence.
    std::vector<std::string> sequence();
    // Only the writes, in order.
    std::vector<std::string> writes();

private:
    class TimelineProgress : public ProgressSink {
    public:
        explicit TimelineProgress(ModemBench& bench) : bench_(bench) {}
        void setPos(int position) override;
        int pos() const override { return position_; }
        std::vector<int> positions;

    private:
        ModemBench& bench_;
        int position_ = 0;
    };
    class TimelineStatus : public StatusSink {
    public:
        explicit TimelineStatus(ModemBench& bench) : bench_(bench) {}
        void showStatus(int stringId, const std::string& text) override;
        std::vector<int> ids;
        std::vector<std::string> texts;

    private:
        ModemBench& bench_;
    };

    void flush();
    void note(const std::string& entry);

    zv::FakeClock clock_;
    TimelineProgress progress_{*this};
    TimelineStatus status_{*this};
    std::map<int, std::shared_ptr<zv::FakeCommPort>> ports_;
    std::map<int, size_t> flushed_;
    std::vector<std::string> timeline_;
    std::vector<std::vector<ModemRule>> modems_;
};

// A progress bar that remembers every position it was given.
class RecordingProgress : public ProgressSink {
public:
    void setPos(int position) override {
        position_ = position;
        positions.push_back(position);
    }
    int pos() const override { return position_; }
    std::vector<int> positions;

private:
    int position_ = 0;
};

// A status line that remembers every text it was given.
class RecordingStatus : public StatusSink {
public:
    void showStatus(int stringId, const std::string& text) override {
        ids.push_back(stringId);
        texts.push_back(text);
    }
    std::vector<int> ids;
    std::vector<std::string> texts;
};

// Printable form of bytes: CR, LF, NUL and bytes above 0x7e as \r, \n, \0, \xNN.
std::string printable(const std::string& bytes);

}  // namespace mltest
