// Datagrams for the modem (192.0.2.1 port 20480) while a dial-up connection is up, and while none is.
#include <gtest/gtest.h>

#include <string>

#include "link_root.h"
#include "win32.h"

namespace {

using zv::link::ConnectionState;
using zv::testing::FakeEndpoint;
using zv::testing::LinkRoot;

// The program's side, as the modem link opens it: the link's local port and the modem's address.
struct ProgramLink {
    ProgramLink() {
        WSADATA data;
        WSAStartup(MAKEWORD(1, 1), &data);
        s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(20480);
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        bound = bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
        modem.sin_family = AF_INET;
        modem.sin_port = htons(20480);
        modem.sin_addr.s_addr = inet_addr("192.0.2.1");
    }
    ~ProgramLink() {
        closesocket(s);
        WSACleanup();
    }
    int send(const std::string& bytes) {
        return sendto(s, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&modem),
                      sizeof modem);
    }
    SOCKET s;
    bool bound = false;
    sockaddr_in modem{};
};

TEST(LinkRouting, WithTheConnectionUpDatagramsReachTheModemsEndpointAndRepliesComeFromTheModem) {
    LinkRoot root;
    FakeEndpoint emulator;
    root.publish(3, emulator.port());
    root.record(3, ConnectionState::Connected);
    ProgramLink program;
    ASSERT_TRUE(program.bound);

    ASSERT_EQ(program.send(std::string("\x00\x01\x00\x00", 4)), 4);
    auto got = emulator.receive(5000);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes, std::string("\x00\x01\x00\x00", 4));
    EXPECT_EQ(got->fromAddress, 0x7f000001u);
    EXPECT_EQ(got->fromPort, root.linkPort());  // the emulator answers to where the datagram came from

    ASSERT_TRUE(emulator.sendTo(std::string("\x01\x01\x00\x06" "ABCDEF", 10), got->fromPort));
    char buffer[128];
    sockaddr_in from{};
    int fromLength = sizeof from;
    ASSERT_EQ(recvfrom(program.s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength), 10);
    EXPECT_STREQ(inet_ntoa(from.sin_addr), "192.0.2.1");
    EXPECT_EQ(ntohs(from.sin_port), 20480);
}

TEST(LinkRouting, WithoutAConnectionTheDatagramGoesNowhere) {
    LinkRoot root;
    FakeEndpoint emulator;
    root.publish(3, emulator.port());
    ProgramLink program;
    // No connection, one being dialled, one hung up, one whose service is gone: sent, never delivered.
    EXPECT_EQ(program.send("none"), 4);
    root.record(3, ConnectionState::Dialling);
    EXPECT_EQ(program.send("dialling"), 8);
    root.record(3, ConnectionState::Closing);
    EXPECT_EQ(program.send("closing"), 7);
    root.record(3, ConnectionState::Connected, 999999999);
    EXPECT_EQ(program.send("dead service"), 12);
    root.forget();
    EXPECT_EQ(program.send("after"), 5);
    // The first datagram that can be delivered is the first that arrives: none of the others did.
    root.record(3, ConnectionState::Connected);
    EXPECT_EQ(program.send("up"), 2);
    auto got = emulator.receive(5000);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes, "up");
}

TEST(LinkRouting, OnlyTheModemsPortIsCarriedAndOtherAddressesAreNotRewritten) {
    LinkRoot root;
    FakeEndpoint emulator, other;
    root.publish(3, emulator.port());
    root.record(3, ConnectionState::Connected);
    ProgramLink program;
    sockaddr_in elsewhere = program.modem;
    elsewhere.sin_port = htons(20481);
    ASSERT_EQ(sendto(program.s, "x", 1, 0, reinterpret_cast<sockaddr*>(&elsewhere), sizeof elsewhere), 1);
    ASSERT_EQ(program.send("y"), 1);
    auto got = emulator.receive(5000);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes, "y");

    // A datagram from a port that is not a published endpoint keeps its sender.
    ASSERT_TRUE(other.sendTo("z", root.linkPort()));
    char buffer[8];
    sockaddr_in from{};
    int fromLength = sizeof from;
    ASSERT_EQ(recvfrom(program.s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength), 1);
    EXPECT_STREQ(inet_ntoa(from.sin_addr), "127.0.0.1");
    EXPECT_EQ(ntohs(from.sin_port), other.port());
}

TEST(LinkRouting, TheNewestConnectedConnectionWithAnEndpointCarriesTheLink) {
    LinkRoot root;
    FakeEndpoint com3, com4;
    root.publish(3, com3.port());
    root.publish(4, com4.port());
    zv::link::ConnectionTable table;
    table.servicePid = ::getpid();
    table.connections = {{1, ConnectionState::Connected, 3, "A"}, {2, ConnectionState::Connected, 4, "B"},
                         {3, ConnectionState::Dialling, 3, "C"}};
    std::string error;
    zv::writeFileAtomically(zv::link::connectionsFile(root.root().dir()), zv::link::formatConnections(table), error);
    ProgramLink program;
    ASSERT_EQ(program.send("to B"), 4);
    auto got = com4.receive(5000);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes, "to B");
}

}  // namespace
