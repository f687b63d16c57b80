// Name look-up for gethostbyname: the host's resolver, IPv4 only.
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "socket_core.h"

namespace zv::net {

std::vector<uint32_t> lookupHost(const std::string& name, int& error, std::string& canonicalName) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &list);
    std::vector<uint32_t> addresses;
    if (rc != 0) {
        switch (rc) {
            case EAI_AGAIN: error = 2; break;
            case EAI_FAIL: error = 3; break;
#ifdef EAI_NODATA
            case EAI_NODATA: error = 4; break;
#endif
            default: error = 1; break;
        }
        return addresses;
    }
    canonicalName = list->ai_canonname ? list->ai_canonname : name;
    for (addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_family != AF_INET) continue;
        uint32_t address = ntohl(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
        bool seen = false;
        for (uint32_t known : addresses) seen = seen || known == address;
        if (!seen) addresses.push_back(address);
    }
    ::freeaddrinfo(list);
    if (addresses.empty()) error = 4;
    return addresses;
}

}  // namespace zv::net
