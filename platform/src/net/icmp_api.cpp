// IcmpCreateFile, IcmpSendEcho and IcmpCloseHandle, the functions of ICMP.DLL. Programs reach
// them through LoadLibraryA("ICMP.DLL") and GetProcAddress (loaded_modules.cpp).
#include "icmp_api.h"

#include <algorithm>
#include <cstring>

#include "icmp_echo.h"
#include "win32_errors.h"
#include "win32_system.h"
#include "zv/handles.h"
#include "zv/link_endpoint.h"
#include "zv/root.h"

namespace {

class IcmpHandle : public zv::KernelObject {};

// Addresses no echo can be sent to: none, broadcast and multicast.
bool badDestination(uint32_t address) {
    return address == 0 || address == 0xffffffffu || (address >> 28) == 0xe;
}

DWORD statusOf(const zv::net::EchoResult& result) {
    using zv::net::EchoOutcome;
    switch (result.outcome) {
        case EchoOutcome::Reply: return IP_SUCCESS;
        case EchoOutcome::TimedOut: return IP_REQ_TIMED_OUT;
        case EchoOutcome::TtlExpired: return IP_TTL_EXPIRED_TRANSIT;
        case EchoOutcome::Unreachable:
            switch (result.unreachableCode) {
                case 0: return IP_DEST_NET_UNREACHABLE;
                case 2: return IP_DEST_PROT_UNREACHABLE;
                case 3: return IP_DEST_PORT_UNREACHABLE;
                default: return IP_DEST_HOST_UNREACHABLE;
            }
        case EchoOutcome::Failed: break;
    }
    return IP_GENERAL_FAILURE;
}

}  // namespace

namespace zv::net {

HANDLE WINAPI IcmpCreateFile() { return insertHandle(std::make_shared<IcmpHandle>()); }

BOOL WINAPI IcmpCloseHandle(HANDLE icmp) {
    if (!findHandleAs<IcmpHandle>(icmp)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    removeHandle(icmp);
    return TRUE;
}

DWORD WINAPI IcmpSendEcho(HANDLE icmp, IPAddr destination, LPVOID requestData, WORD requestSize,
                          PIP_OPTION_INFORMATION requestOptions, LPVOID replyBuffer, DWORD replySize,
                          DWORD timeout) {
    if (!findHandleAs<IcmpHandle>(icmp)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if ((requestSize > 0 && !requestData) || !replyBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Room for one reply record, the echoed data and an ICMP error message.
    if (replySize < sizeof(ICMP_ECHO_REPLY) + requestSize + 8) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    auto* reply = static_cast<ICMP_ECHO_REPLY*>(replyBuffer);
    std::memset(reply, 0, sizeof *reply);
    EchoRequest request;
    request.destination = ntohl(destination);
    request.data.assign(static_cast<const char*>(requestData), requestSize);
    request.ttl = requestOptions ? requestOptions->Ttl : 0;
    request.timeoutMs = timeout;
    EchoResult result;
    if (badDestination(request.destination)) {
        reply->Address = destination;
        reply->Status = IP_BAD_DESTINATION;
        SetLastError(IP_BAD_DESTINATION);
        return 0;
    }
    if (auto endpoint = link::activeLinkEndpoint(currentRoot().dir()))
        result = echoOverLink(*endpoint, request);
    else
        result = echoOverHost(request);
    reply->Address = htonl(result.from ? result.from : request.destination);
    reply->Status = statusOf(result);
    if (result.outcome != EchoOutcome::Reply) {
        SetLastError(reply->Status);
        return 0;
    }
    reply->RoundTripTime = result.roundTripMs;
    size_t size = std::min<size_t>(result.data.size(), replySize - sizeof *reply);
    reply->DataSize = static_cast<USHORT>(size);
    reply->Data = reinterpret_cast<char*>(reply + 1);
    std::memcpy(reply->Data, result.data.data(), size);
    reply->Options.Ttl = result.ttl;
    return 1;
}

}  // namespace zv::net
