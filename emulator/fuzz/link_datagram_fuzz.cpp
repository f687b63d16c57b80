// Fuzzes the link side with arbitrary datagrams during a CDPD call: header and payload parsing,
// every get and set, echo requests, the radio's reactions and the link rules. Input layout: each
// step is one control byte followed by up to 63 datagram bytes; the control byte chooses the
// time that passes, whether the datagram gets a valid request header, and whether it is an echo.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "modem.h"
#include "status_service.h"

namespace {

class NullPort : public modemsim::PortIo {
public:
    int speed() override { return 19200; }
    bool echoesOutput() override { return false; }
    void write(std::string_view) override {}
};

class NullTransport : public modemsim::LinkTransport {
public:
    bool open(std::string&) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    uint16_t port() const override { return 40000; }
    void send(const modemsim::Peer&, std::string_view) override {}

private:
    bool open_ = false;
};

class NullNotice : public modemsim::EndpointNotice {
public:
    bool publish(uint16_t, std::string&) override { return true; }
    void withdraw() override {}
};

modemsim::Scenario fuzzScenario() {
    modemsim::Scenario scenario;
    std::string error;
    modemsim::parseScenario("dial delay 100\nradio acquire-after 300\nradio register-after 200\n"
                            "radio cell-transfer at 2s channel 400 cell 3\n"
                            "radio network-transfer at 4s channel 500 cell 4 spni 9\n"
                            "udp get MOB_EID -> delay 500 times 3\nudp set MOB_ACCOUNT -> no-reply times 2\n"
                            "udp silent after 20s for 1s\nudp reports off after 15s\n",
                            scenario, error);
    return scenario;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const modemsim::Scenario scenario = fuzzScenario();
    NullPort port;
    NullTransport transport;
    NullNotice notice;
    modemsim::ModemConfig config;
    config.model = modemsim::findModel(size > 0 && (data[0] & 1) ? "ZC50" : "KT50");
    config.speeds = {19200};
    config.scenario = scenario;
    modemsim::Millis now{0};
    modemsim::ModemSettings settings = modemsim::factorySettings(*config.model);
    settings.neis[0] = {10, 1, 2, 3};
    settings.sleepSeconds = 1;
    modemsim::Modem modem(config, settings, port, now);
    modemsim::StatusService service(modem, scenario, 1.0, transport, notice);
    modem.setCallHook(&service);
    modem.receive("ATDT1\r", now);
    now += modemsim::Millis{100};
    modem.advance(now);
    const modemsim::Peer peer{0x7f000001, 20480};
    size_t i = 0;
    while (i < size) {
        const uint8_t control = data[i++];
        const size_t length = std::min<size_t>(control & 63, size - i);
        std::string datagram(reinterpret_cast<const char*>(data + i), length);
        i += length;
        if (control & 0x40) {
            // A request header in front, so that the payload reaches the handlers.
            const uint8_t op = (control & 0x80) ? modemsim::kOpSet : modemsim::kOpGet;
            const uint8_t msgId = datagram.empty() ? 0 : static_cast<uint8_t>(datagram[0]);
            datagram = std::string{static_cast<char>(op), static_cast<char>(msgId), 0,
                                   static_cast<char>(datagram.size())} + datagram;
        } else if (control & 0x80) {
            datagram = "ZVEQ" + datagram;
        }
        service.receive(datagram, peer, now);
        now += modemsim::Millis{(control & 1) ? 900 : 7};
        modem.advance(now);
        service.advance(now);
    }
    for (int step = 0; step < 100; ++step) {
        now += modemsim::Millis{1000};
        modem.advance(now);
        service.advance(now);
    }
    return 0;
}
