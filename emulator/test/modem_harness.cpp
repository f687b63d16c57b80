#include "modem_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "text_escape.h"

namespace modemsim::test {

void RecordingTranscript::record(Millis, std::string_view kind, int speed, std::string_view bytes) {
    lines.push_back(std::string(kind) + " " + std::to_string(speed) + " \"" + escapeBytes(bytes) + "\"");
}

bool RecordingTranscript::has(std::string_view line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void RecordingHook::connected(const CallInfo& call, Millis) {
    events.push_back("connected " + call.number + " " + std::to_string(call.mode) + " " + std::to_string(call.rate));
}

void RecordingHook::hungUp(const CallInfo& call, Millis) { events.push_back("hung up " + call.number); }

Scenario scenarioFrom(const std::string& text) {
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(parseScenario(text, scenario, error)) << error;
    return scenario;
}

ModemSettings settingsFor(const HarnessSetup& setup) {
    ModemSettings settings = factorySettings(*findModel(setup.model_));
    settings.profileEcho = setup.echo_;
    if (setup.reg46_) settings.reg46 = setup.reg46_;
    if (setup.settings_) setup.settings_(settings);
    return settings;
}

namespace {
ModemConfig configFor(const HarnessSetup& setup) {
    ModemConfig config;
    config.model = findModel(setup.model_);
    config.speeds = setup.speeds_;
    config.scenario = scenarioFrom(setup.scenario_);
    config.timeScale = setup.timeScale_;
    return config;
}
}  // namespace

ModemHarness::ModemHarness(const HarnessSetup& setup)
    : modem(configFor(setup), settingsFor(setup), port, Millis{0}) {
    modem.setStore(&store);
    modem.setTranscript(&transcript);
    modem.setCallHook(&hook);
}

std::string ModemHarness::take() {
    std::string out;
    out.swap(port.written);
    return out;
}

std::string ModemHarness::send(std::string_view bytes) {
    modem.receive(bytes, now);
    return take();
}

std::string ModemHarness::wait(Millis duration) {
    const Millis end = now + duration;
    for (;;) {
        const auto next = modem.nextDeadline();
        if (!next || *next > end) break;
        now = std::max(now, *next);
        modem.advance(now);
    }
    now = end;
    modem.advance(now);
    return take();
}

std::string ModemHarness::exchange(std::string_view bytes, Millis duration) {
    std::string out = send(bytes);
    out += wait(duration);
    return out;
}

}  // namespace modemsim::test
