// "radio" statements: the CSC radio of "AT+WPRSSI" and the CDPD radio of the status protocol.
//
//   radio channel-after 1000 | service-after 3000 | service-after never      (CSC)
//   radio rssi -85 | channel 333 | service 1                                 (both)
//   radio acquire-after 2000 | acquire-after never | register-after 1000
//   radio register-code 3 [times N] | spni 1001 | cell 12
//   radio drift 3 | drift-every 5000 | temperature 34 | bler 2
//   radio traffic TX RX | compression 100 | traffic-every 10000
//   radio echo-delay 400 | reacquire-after 500
//   radio cell-transfer at MS channel N cell N
//   radio network-transfer at MS channel N cell N spni N
#include <array>
#include <functional>

#include "scenario_sections.h"

namespace modemsim {

namespace {

using Setter = std::function<bool(RadioBehaviour&, StatementParser&)>;

bool optionalDuration(std::optional<Millis>& field, StatementParser& p) {
    if (p.acceptWord("never")) {
        field.reset();
        return true;
    }
    Millis value{0};
    if (!p.duration(value)) return false;
    field = value;
    return true;
}

// A period of something that repeats: never zero, or it would repeat without end.
bool period(Millis& field, StatementParser& p) {
    if (!p.duration(field)) return false;
    return field.count() > 0 || p.fail("a period must be longer than 0");
}

bool registerCode(RadioBehaviour& r, StatementParser& p) {
    if (!p.intValue(r.registerCode, 0, 255, "registration code")) return false;
    r.registerCodeTimes = -1;
    if (p.acceptWord("times")) return p.intValue(r.registerCodeTimes, 1, 1000000, "count");
    return true;
}

bool transfer(RadioBehaviour& r, StatementParser& p, bool network) {
    RadioTransfer t;
    t.network = network;
    if (!p.expectWord("at") || !p.duration(t.at)) return false;
    if (!p.expectWord("channel") || !p.intValue(t.channel, 1, 1023, "channel")) return false;
    if (!p.expectWord("cell") || !p.intValue(t.cell, 0, 65535, "cell")) return false;
    if (network && (!p.expectWord("spni") || !p.intValue(t.spni, 0, 65535, "SPNI"))) return false;
    r.transfers.push_back(t);
    return true;
}

const std::array<std::pair<std::string_view, Setter>, 21> kSettings{{
    {"channel-after", [](RadioBehaviour& r, StatementParser& p) { return p.duration(r.channelAfter); }},
    {"service-after", [](RadioBehaviour& r, StatementParser& p) { return optionalDuration(r.serviceAfter, p); }},
    {"rssi", [](RadioBehaviour& r, StatementParser& p) { return p.intValue(r.rssi, -150, 0, "RSSI"); }},
    {"channel", [](RadioBehaviour& r, StatementParser& p) { return p.intValue(r.channel, 0, 1023, "channel"); }},
    {"service", [](RadioBehaviour& r, StatementParser& p) { return p.intValue(r.service, 0, 255, "service indicator"); }},
    {"acquire-after", [](RadioBehaviour& r, StatementParser& p) { return optionalDuration(r.acquireAfter, p); }},
    {"register-after", [](RadioBehaviour& r, StatementParser& p) { return p.duration(r.registerAfter); }},
    {"register-code", registerCode},
    {"spni", [](RadioBehaviour& r, StatementParser& p) { return p.intValue(r.spni, 0, 65535, "SPNI"); }},
    {"cell", [](RadioBehaviour& r, StatementParser& p) { return p.intValue(r.cell, 0, 65535, "cell"); }},
    {"drift", [](RadioBehaviour& r, StatementParser& p) { return p.intValue(r.drift, 0, 40, "drift"); }},
    {"drift-every", [](RadioBehaviour& r, StatementParser& p) { return period(r.driftEvery, p); }},
    {"temperature", [](RadioBehaviour& r, StatementParser& p) { return p.intValue(r.temperature, -128, 127, "temperature"); }},
    {"bler", [](RadioBehaviour& r, StatementParser& p) { return p.intValue(r.bler, 0, 100, "BLER percentage"); }},
    {"traffic",
     [](RadioBehaviour& r, StatementParser& p) {
         return p.intValue(r.trafficTx, 0, 1000000, "bytes per second") &&
                p.intValue(r.trafficRx, 0, 1000000, "bytes per second");
     }},
    {"compression", [](RadioBehaviour& r, StatementParser& p) { return p.intValue(r.compression, 0, 1000, "percentage"); }},
    {"traffic-every", [](RadioBehaviour& r, StatementParser& p) { return period(r.trafficEvery, p); }},
    {"echo-delay", [](RadioBehaviour& r, StatementParser& p) { return p.duration(r.echoDelay); }},
    {"reacquire-after", [](RadioBehaviour& r, StatementParser& p) { return p.duration(r.reacquireAfter); }},
    {"cell-transfer", [](RadioBehaviour& r, StatementParser& p) { return transfer(r, p, false); }},
    {"network-transfer", [](RadioBehaviour& r, StatementParser& p) { return transfer(r, p, true); }},
}};

}  // namespace

bool parseRadioStatement(Scenario& scenario, StatementParser& p) {
    std::string what;
    if (!p.word(what, "a radio setting")) return false;
    for (const auto& [name, set] : kSettings) {
        if (name == what) return set(scenario.radio, p) && p.end();
    }
    return p.fail("unknown radio setting \"" + what + "\"");
}

}  // namespace modemsim
