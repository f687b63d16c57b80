// Fuzzes everything the modem does with bytes from the serial line: framing, escapes, command
// parsing and execution, confirmations, dialling, scenario-shaped answers, speed changes and
// port closes. Input layout: each step is one control byte followed by up to 31 data bytes;
// the control byte chooses the port speed, the time that passes and whether the port closes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modem.h"

namespace {

class NullPort : public modemsim::PortIo {
public:
    int rate = 19200;
    int speed() override { return rate; }
    bool echoesOutput() override { return false; }
    void write(std::string_view) override {}
};

modemsim::Scenario fuzzScenario() {
    modemsim::Scenario scenario;
    std::string error;
    modemsim::parseScenario("AT+WS46=1 -> error\nATI3 -> split 3 pause 50 nul 1\nAT+WPEID -> times 2 silent\n"
                            "AT+WVESN -> reply \"\\r\\n1\" pause 20 \"\\r\\nOK\\r\\n\"\ndial delay 100\n",
                            scenario, error);
    return scenario;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const modemsim::Scenario scenario = fuzzScenario();
    static const int kRates[] = {9600, 19200, 38400, 57600};
    NullPort port;
    modemsim::ModemConfig config;
    config.model = modemsim::findModel(size > 0 && (data[0] & 1) ? "RV60" : "KT50");
    config.speeds = {9600, 19200, 38400};
    config.scenario = scenario;
    config.timeScale = 0.05;
    modemsim::Millis now{0};
    modemsim::Modem modem(config, modemsim::factorySettings(*config.model), port, now);
    size_t i = 0;
    while (i < size) {
        const uint8_t control = data[i++];
        const size_t length = std::min<size_t>(control & 31, size - i);
        port.rate = kRates[(control >> 5) & 3];
        modem.receive(std::string_view(reinterpret_cast<const char*>(data + i), length), now);
        i += length;
        now += modemsim::Millis{(control >> 7) ? 700 : 3};
        modem.advance(now);
        if (control == 0xff) {
            modem.portClosed(now);
            modem.portOpened(now);
        }
    }
    modem.advance(now + modemsim::Millis{100000});
    return 0;
}
