// The serial line as the modem engine sees it: the speed the computer set, and a way to send.
#pragma once

#include <string_view>

namespace modemsim {

class PortIo {
public:
    virtual ~PortIo() = default;
    // The line speed the computer's side set, in bit/s; 0 when unknown.
    virtual int speed() = 0;
    // Whether the computer's side echoes what the modem sends back to it (a terminal left in
    // cooked mode). The modem then does not echo, so the two echoes cannot feed each other.
    virtual bool echoesOutput() = 0;
    virtual void write(std::string_view bytes) = 0;
};

}  // namespace modemsim
