// libFuzzer target: arbitrary modem replies through the serial channel (fake port, fake clock) and
// every AT reply parser.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "modemlink/dotted_address.h"
#include "modemlink/mdm_at_cmd.h"
#include "modemlink/reply_framing.h"
#include "modemlink/reply_parsers.h"
#include "zv/clock.h"
#include "zv/fake_comm_port.h"

namespace {

void parseEverything(const std::string& reply) {
    parseRegisterReply(reply);
    parseEsnReply(reply, true);
    parseEsnReply(reply, false);
    parseNamReply(reply);
    parseNamTextReply(reply);
    parseRssiReply(reply);
    BYTE address[4] = {};
    parseNeiReply(reply, address);
    parseEidReply(reply);
    parseSpniReply(reply);
    parseModelLine(reply);
    normalisePhoneNumber(reply);
    replyHasOk(reply);
    replyHasError(reply);
    replyIsConnect(reply);
    parseDottedAddress(reply.c_str(), address);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    parseEverything(input);

    // The same bytes as what the line delivers, in reads of the first byte's length (1 to 100).
    static zv::FakeClock clock;
    zv::setClock(&clock);
    auto port = std::make_shared<zv::FakeCommPort>();
    size_t step = size ? static_cast<size_t>(data[0] % 100) + 1 : 1;
    port->onWrite = [input, step](zv::FakeCommPort& p, const std::string&) {
        for (size_t i = 0; i < input.size(); i += step) p.queueRead(input.substr(i, step));
    };
    zv::setCommPortOpener([port](int, DWORD&) { return port; });
    MdmAtCmd channel(ChannelBuild::Zurazed);
    if (channel.open("COM1", false, 19200)) {
        channel.command("AT+WPNAM?\r\n", 15000);
        char reply[100];
        channel.getResponse(reply, sizeof reply);
        parseEverything(reply);
        channel.command("ATI3\r\n", 5000);
        channel.waitResponse(8000, 16);
        channel.close();
    }
    zv::setCommPortOpener(nullptr);
    zv::setClock(nullptr);
    return 0;
}
