// The notice of where the modem on COMn receives the link's datagrams:
// <root>/run/link-comN holding "127.0.0.1 PORT\n", written whole (temporary file and rename) and
// removed when the call ends. run/ is created (mode 0700) when missing.
#pragma once

#include <string>

#include "link_transport.h"

namespace modemsim {

std::string endpointFilePath(const std::string& root, int comNumber);
std::string endpointFileText(uint16_t port);

class EndpointFile : public EndpointNotice {
public:
    EndpointFile(std::string root, int comNumber) : path_(endpointFilePath(root, comNumber)), runDir_(root + "/run") {}
    bool publish(uint16_t port, std::string& error) override;
    void withdraw() override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string runDir_;
};

}  // namespace modemsim
