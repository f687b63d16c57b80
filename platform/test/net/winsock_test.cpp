// Winsock's rules for the calls the programs make: start-up, socket kinds, bind, datagrams,
// non-blocking reads, select and the error codes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "link_root.h"
#include "win32.h"

namespace {

using zv::testing::LinkRoot;

sockaddr_in loopback(u_short port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    return a;
}

// A started socket library for one test.
struct Winsock {
    Winsock() {
        WSADATA data;
        started = WSAStartup(MAKEWORD(1, 1), &data) == 0;
    }
    ~Winsock() {
        if (started) WSACleanup();
    }
    bool started = false;
};

SOCKET boundSocket(u_short port = 0) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = loopback(port);
    if (s == INVALID_SOCKET || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return INVALID_SOCKET;
    return s;
}

TEST(WinsockStartup, VersionsAndRecord) {
    LinkRoot root;
    WSADATA data;
    EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
    EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
    ASSERT_EQ(WSAStartup(MAKEWORD(3, 0), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST(WinsockStartup, CallsBeforeStartupFail) {
    LinkRoot root;
    EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(gethostbyname("localhost"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST(WinsockStartup, LastCleanupClosesTheSockets) {
    LinkRoot root;
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    SOCKET s = boundSocket();
    ASSERT_NE(s, INVALID_SOCKET);
    ASSERT_EQ(WSACleanup(), 0);
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    WSACleanup();
}

struct KindCase {
    int af, type, protocol;
    int error;  // 0: a socket
};

TEST(WinsockSockets, KindsOfSocket) {
    LinkRoot root;
    Winsock winsock;
    static const KindCase cases[] = {
        {AF_INET, SOCK_DGRAM, 0, 0},
        {AF_INET, SOCK_DGRAM, IPPROTO_UDP, 0},
        {AF_INET, SOCK_DGRAM, IPPROTO_TCP, WSAEPROTONOSUPPORT},
        {AF_INET, SOCK_STREAM, 0, WSAESOCKTNOSUPPORT},
        {AF_INET, SOCK_RAW, IPPROTO_ICMP, WSAESOCKTNOSUPPORT},
        {AF_UNSPEC, SOCK_DGRAM, 0, WSAEAFNOSUPPORT},
        {23, SOCK_DGRAM, 0, WSAEAFNOSUPPORT},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.af) + "/" + std::to_string(c.type) + "/" + std::to_string(c.protocol));
        SOCKET s = socket(c.af, c.type, c.protocol);
        if (c.error == 0) {
            ASSERT_NE(s, INVALID_SOCKET);
            EXPECT_EQ(closesocket(s), 0);
        } else {
            EXPECT_EQ(s, INVALID_SOCKET);
            EXPECT_EQ(WSAGetLastError(), c.error);
        }
    }
}

TEST(WinsockSockets, SecondBindOfAPortFailsWithAddressInUse) {
    LinkRoot root;
    Winsock winsock;
    SOCKET first = socket(AF_INET, SOCK_DGRAM, 0);
    SOCKET second = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = loopback(zv::testing::freeUdpPort());
    ASSERT_EQ(bind(first, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(bind(second, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
    // A bound socket cannot be bound again.
    sockaddr_in other = loopback(0);
    EXPECT_EQ(bind(first, reinterpret_cast<sockaddr*>(&other), sizeof other), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    closesocket(first);
    closesocket(second);
}

TEST(WinsockSockets, TheLinkPortIsTheRootsLinkPort) {
    // Two opens of the link (port 20480) fail at the second bind, in this root's link port.
    LinkRoot root;
    Winsock winsock;
    SOCKET first = socket(AF_INET, SOCK_DGRAM, 0);
    SOCKET second = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(20480);
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(bind(first, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    EXPECT_EQ(bind(second, reinterpret_cast<sockaddr*>(&any), sizeof any), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
    // What the link receives arrives at the root's link port on 127.0.0.1.
    zv::testing::FakeEndpoint peer;
    ASSERT_TRUE(peer.sendTo("hello", root.linkPort()));
    char buffer[128];
    EXPECT_EQ(recv(first, buffer, sizeof buffer, 0), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    closesocket(first);
    closesocket(second);
}

TEST(WinsockSockets, NonBlockingReadWithNothingWaiting) {
    LinkRoot root;
    Winsock winsock;
    SOCKET s = boundSocket();
    ASSERT_NE(s, INVALID_SOCKET);
    u_long on = 1;
    ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
    char buffer[16];
    EXPECT_EQ(recv(s, buffer, sizeof buffer, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    u_long waiting = 99;
    ASSERT_EQ(ioctlsocket(s, FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 0u);
    EXPECT_EQ(ioctlsocket(s, 0x1234, &waiting), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    closesocket(s);
}

TEST(WinsockSockets, DatagramsBetweenSocketsAndTheSendersAddress) {
    LinkRoot root;
    Winsock winsock;
    u_short port = zv::testing::freeUdpPort();
    SOCKET receiver = boundSocket(port);
    SOCKET sender = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_NE(receiver, INVALID_SOCKET);
    sockaddr_in to = loopback(port);
    const char text[] = "datagram";
    ASSERT_EQ(sendto(sender, text, 8, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 8);
    char buffer[64];
    sockaddr_in from{};
    int fromLength = sizeof from;
    ASSERT_EQ(recvfrom(receiver, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength), 8);
    EXPECT_EQ(std::string(buffer, 8), "datagram");
    EXPECT_EQ(fromLength, static_cast<int>(sizeof(sockaddr_in)));
    EXPECT_EQ(from.sin_family, AF_INET);
    EXPECT_STREQ(inet_ntoa(from.sin_addr), "127.0.0.1");
    EXPECT_NE(from.sin_port, 0);
    closesocket(receiver);
    closesocket(sender);
}

TEST(WinsockSockets, ADatagramLongerThanTheBufferIsCutAndReported) {
    LinkRoot root;
    Winsock winsock;
    u_short port = zv::testing::freeUdpPort();
    SOCKET receiver = boundSocket(port);
    SOCKET sender = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to = loopback(port);
    std::string big(200, 'b');
    big[127] = 'L';
    ASSERT_EQ(sendto(sender, big.data(), 200, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 200);
    ASSERT_EQ(sendto(sender, "next", 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 4);
    char buffer[128];
    EXPECT_EQ(recv(receiver, buffer, sizeof buffer, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
    EXPECT_EQ(buffer[127], 'L');
    // The rest of the long datagram is gone; the next one is whole.
    EXPECT_EQ(recv(receiver, buffer, sizeof buffer, 0), 4);
    EXPECT_EQ(std::string(buffer, 4), "next");
    closesocket(receiver);
    closesocket(sender);
}

TEST(WinsockSockets, PeekLeavesTheDatagram) {
    LinkRoot root;
    Winsock winsock;
    u_short port = zv::testing::freeUdpPort();
    SOCKET receiver = boundSocket(port);
    SOCKET sender = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to = loopback(port);
    ASSERT_EQ(sendto(sender, "abc", 3, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 3);
    char buffer[8];
    EXPECT_EQ(recv(receiver, buffer, sizeof buffer, MSG_PEEK), 3);
    EXPECT_EQ(recv(receiver, buffer, sizeof buffer, 0), 3);
    EXPECT_EQ(recv(receiver, buffer, sizeof buffer, MSG_OOB), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEOPNOTSUPP);
    closesocket(receiver);
    closesocket(sender);
}

TEST(WinsockSelect, ReadinessTimeOutAndErrors) {
    LinkRoot root;
    Winsock winsock;
    u_short port = zv::testing::freeUdpPort();
    SOCKET receiver = boundSocket(port);
    SOCKET sender = socket(AF_INET, SOCK_DGRAM, 0);
    fd_set set;
    FD_ZERO(&set);
    FD_SET(receiver, &set);
    FD_SET(receiver, &set);  // once only
    EXPECT_EQ(set.fd_count, 1u);
    timeval none{0, 0};
    EXPECT_EQ(select(0, &set, nullptr, nullptr, &none), 0);
    EXPECT_EQ(set.fd_count, 0u);

    sockaddr_in to = loopback(port);
    ASSERT_EQ(sendto(sender, "x", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 1);
    FD_ZERO(&set);
    FD_SET(sender, &set);
    FD_SET(receiver, &set);
    timeval second{1, 0};
    EXPECT_EQ(select(0, &set, nullptr, nullptr, &second), 1);
    EXPECT_TRUE(FD_ISSET(receiver, &set));
    EXPECT_FALSE(FD_ISSET(sender, &set));
    FD_CLR(receiver, &set);
    EXPECT_EQ(set.fd_count, 0u);

    EXPECT_EQ(select(0, &set, nullptr, nullptr, &none), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    FD_SET(static_cast<SOCKET>(12345), &set);
    EXPECT_EQ(select(0, &set, nullptr, nullptr, &none), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    closesocket(receiver);
    closesocket(sender);
}

TEST(WinsockSockets, ClosedAndForeignSocketsAreNotSockets) {
    LinkRoot root;
    Winsock winsock;
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_EQ(closesocket(s), 0);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    char buffer[4];
    EXPECT_EQ(recv(0, buffer, sizeof buffer, 0), SOCKET_ERROR);  // standard input is no socket
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(closesocket(INVALID_SOCKET), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST(WinsockNames, LookUpDottedTextAndLocalhost) {
    LinkRoot root;
    Winsock winsock;
    hostent* dotted = gethostbyname("10.1.2.3");
    ASSERT_NE(dotted, nullptr);
    EXPECT_EQ(dotted->h_addrtype, AF_INET);
    EXPECT_EQ(dotted->h_length, 4);
    in_addr a;
    std::memcpy(&a, dotted->h_addr, 4);
    EXPECT_STREQ(inet_ntoa(a), "10.1.2.3");
    EXPECT_EQ(dotted->h_addr_list[1], nullptr);

    hostent* local = gethostbyname("localhost");
    ASSERT_NE(local, nullptr);
    std::memcpy(&a, local->h_addr_list[0], 4);
    EXPECT_EQ(a.S_un.S_un_b.s_b1, 127);

    EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
    EXPECT_TRUE(WSAGetLastError() == WSAHOST_NOT_FOUND || WSAGetLastError() == WSATRY_AGAIN ||
                WSAGetLastError() == WSANO_DATA);
}

}  // namespace
