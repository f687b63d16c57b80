// A modem on a fake port with a fake clock, for table tests of what it answers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "modem.h"

namespace modemsim::test {

class FakePort : public PortIo {
public:
    int rate = 19200;
    bool echoes = false;
    std::string written;
    int speed() override { return rate; }
    bool echoesOutput() override { return echoes; }
    void write(std::string_view bytes) override { written += bytes; }
};

class CountingStore : public SettingsStore {
public:
    int saves = 0;
    ModemSettings last;
    void save(const ModemSettings& settings) override {
        ++saves;
        last = settings;
    }
};

class RecordingTranscript : public Transcript {
public:
    std::vector<std::string> lines;  // "KIND SPEED \"BYTES\"" without the time
    void record(Millis now, std::string_view kind, int speed, std::string_view bytes) override;
    bool has(std::string_view line) const;
};

class RecordingHook : public CallHook {
public:
    std::vector<std::string> events;  // "connected NUMBER MODE RATE" or "hung up NUMBER"
    void connected(const CallInfo& call, Millis now) override;
    void hungUp(const CallInfo& call, Millis now) override;
};

// How to build the modem under test: HarnessSetup().model("RV60").echo(true).
struct HarnessSetup {
    std::string model_ = "KT50";
    bool echo_ = false;  // the stored profile's echo, so most tables see bare answers
    std::string scenario_;
    std::vector<int> speeds_ = {9600, 19200, 38400};
    double timeScale_ = 1.0;
    int reg46_ = 0;  // 0: the model's factory mode
    std::function<void(ModemSettings&)> settings_;  // changes to the factory settings

    HarnessSetup& model(std::string v) { model_ = std::move(v); return *this; }
    HarnessSetup& echo(bool v) { echo_ = v; return *this; }
    HarnessSetup& scenario(std::string v) { scenario_ = std::move(v); return *this; }
    HarnessSetup& speeds(std::vector<int> v) { speeds_ = std::move(v); return *this; }
    HarnessSetup& timeScale(double v) { timeScale_ = v; return *this; }
    HarnessSetup& reg46(int v) { reg46_ = v; return *this; }
    HarnessSetup& settings(std::function<void(ModemSettings&)> v) { settings_ = std::move(v); return *this; }
};

class ModemHarness {
public:
    explicit ModemHarness(const HarnessSetup& setup = HarnessSetup());

    // Sends bytes and returns what the modem wrote in response at once (same instant).
    std::string send(std::string_view bytes);
    // Lets time pass, firing every deadline on the way; returns what was written meanwhile.
    std::string wait(Millis duration);
    // send, then wait.
    std::string exchange(std::string_view bytes, Millis duration = Millis{0});

    Millis now{0};
    FakePort port;
    CountingStore store;
    RecordingTranscript transcript;
    RecordingHook hook;
    Modem modem;

private:
    std::string take();
};

ModemSettings settingsFor(const HarnessSetup& setup);
Scenario scenarioFrom(const std::string& text);

}  // namespace modemsim::test
