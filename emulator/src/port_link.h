// The <root>/dosdevices/comN link through which the suite finds the modem. Created (replacing
// an existing link) when the emulator starts, removed when it ends, unless something else has
// taken the name meanwhile.
#pragma once

#include <string>

namespace modemsim {

class PortLink {
public:
    PortLink() = default;
    ~PortLink() { remove(); }
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

    // linkPath is <root>/dosdevices/comN. Refuses to replace anything that is not a link.
    bool create(const std::string& linkPath, const std::string& target, std::string& error);
    void remove();

private:
    std::string path_;
    std::string target_;
};

}  // namespace modemsim
