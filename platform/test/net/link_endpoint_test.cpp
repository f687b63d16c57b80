// The link's files and echo datagrams, as the emulator, rasd and the sockets share them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "temp_root.h"
#include "zv/atomic_file.h"
#include "zv/link_endpoint.h"

namespace {

namespace link = zv::link;

TEST(LinkEndpoint, EndpointText) {
    struct Case {
        const char* text;
        bool valid;
        uint32_t address;
        uint16_t port;
    };
    static const Case cases[] = {
        {"127.0.0.1 20480\n", true, 0x7f000001u, 20480},
        {"127.0.0.1 5000", true, 0x7f000001u, 5000},
        {"127.0.0.1 5000\r\nanything else\n", true, 0x7f000001u, 5000},
        {"10.0.0.2 1\n", true, 0x0a000002u, 1},
        {"127.0.0.1 0\n", false, 0, 0},
        {"127.0.0.1 65536\n", false, 0, 0},
        {"127.0.0.1  5000\n", false, 0, 0},
        {"127.0.0 5000\n", false, 0, 0},
        {"localhost 5000\n", false, 0, 0},
        {"127.0.0.1\n", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto endpoint = link::parseEndpoint(c.text);
        ASSERT_EQ(endpoint.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(endpoint->address, c.address);
        EXPECT_EQ(endpoint->port, c.port);
    }
    EXPECT_EQ(link::formatEndpoint({0x7f000001u, 20480}), "127.0.0.1 20480\n");
}

TEST(LinkEndpoint, ConnectionsTableRoundTrip) {
    link::ConnectionTable table;
    table.servicePid = 4242;
    table.connections = {{17, link::ConnectionState::Connected, 3, "ZededarCDPD"},
                         {18, link::ConnectionState::Dialling, 12, "My connection with spaces"},
                         {19, link::ConnectionState::Closing, 4, "x"},
                         {20, link::ConnectionState::Failed, 5, "y"}};
    const std::string text = link::formatConnections(table);
    EXPECT_EQ(text.substr(0, 27), "rasd 4242\n17 connected COM3");
    auto parsed = link::parseConnections(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->servicePid, 4242);
    ASSERT_EQ(parsed->connections.size(), 4u);
    EXPECT_EQ(parsed->connections[1].entry, "My connection with spaces");
    EXPECT_EQ(parsed->connections[1].comNumber, 12);
    EXPECT_EQ(parsed->connections[2].state, link::ConnectionState::Closing);
    EXPECT_EQ(parsed->connections[3].state, link::ConnectionState::Failed);

    for (const char* bad : {"", "rasd\n", "rasd x\n", "rasd 1\n17 connected LPT1 e\n", "rasd 1\n17 up COM3 e\n",
                            "rasd 1\n17 connected COM3\n", "17 connected COM3 e\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(link::parseConnections(bad));
    }
}

TEST(LinkEndpoint, ActiveEndpointNeedsAConnectedConnectionALiveServiceAndAnEndpoint) {
    zv::testing::TempRoot root;
    std::string error;
    auto writeTable = [&](long pid, link::ConnectionState state, int com) {
        link::ConnectionTable t;
        t.servicePid = pid;
        t.connections.push_back({1, state, com, "E"});
        zv::writeFileAtomically(link::connectionsFile(root.dir()), link::formatConnections(t), error);
    };
    EXPECT_FALSE(link::activeLinkEndpoint(root.dir()));  // no table
    ASSERT_TRUE(link::publishEndpoint(root.dir(), 3, {0x7f000001u, 4000}, error)) << error;
    EXPECT_EQ(zv::testing::readFile(root.path("run/link-com3")), "127.0.0.1 4000\n");
    writeTable(::getpid(), link::ConnectionState::Dialling, 3);
    EXPECT_FALSE(link::activeLinkEndpoint(root.dir()));
    writeTable(::getpid(), link::ConnectionState::Connected, 4);  // no endpoint for COM4
    EXPECT_FALSE(link::activeLinkEndpoint(root.dir()));
    writeTable(::getpid(), link::ConnectionState::Connected, 3);
    auto endpoint = link::activeLinkEndpoint(root.dir());
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->port, 4000);
    EXPECT_TRUE(link::isPublishedEndpoint(root.dir(), {0x7f000001u, 4000}));
    EXPECT_FALSE(link::isPublishedEndpoint(root.dir(), {0x7f000001u, 4001}));
    // A table left behind by a service that is gone routes nothing.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status;
    ::waitpid(child, &status, 0);
    writeTable(child, link::ConnectionState::Connected, 3);
    EXPECT_FALSE(link::activeLinkEndpoint(root.dir()));
    link::withdrawEndpoint(root.dir(), 3);
    EXPECT_FALSE(link::isPublishedEndpoint(root.dir(), {0x7f000001u, 4000}));
}

TEST(LinkEndpoint, EchoDatagrams) {
    link::EchoDatagram request;
    request.address = 0x0a000001u;
    request.identifier = 0x1234;
    request.sequence = 7;
    request.ttl = 32;
    request.data = "ping";
    const std::string bytes = link::encodeEcho(request);
    const std::string expected("ZVEQ\x0a\x00\x00\x01\x12\x34\x00\x07\x20\x00\x00\x04ping", 20);
    EXPECT_EQ(bytes, expected);
    auto decoded = link::decodeEcho(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->reply);
    EXPECT_EQ(decoded->address, 0x0a000001u);
    EXPECT_EQ(decoded->identifier, 0x1234);
    EXPECT_EQ(decoded->sequence, 7);
    EXPECT_EQ(decoded->ttl, 32);
    EXPECT_EQ(decoded->data, "ping");

    request.reply = true;
    request.data.clear();
    auto reply = link::decodeEcho(link::encodeEcho(request));
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->reply);
    EXPECT_EQ(reply->data, "");

    // Not echo datagrams: the status protocol, short headers, data shorter than announced.
    EXPECT_FALSE(link::decodeEcho(std::string("\x00\x01\x00\x00", 4)));
    EXPECT_FALSE(link::decodeEcho(expected.substr(0, 15)));
    EXPECT_FALSE(link::decodeEcho(expected.substr(0, 19)));
    EXPECT_FALSE(link::decodeEcho("ZVXX" + expected.substr(4)));
    // Extra bytes after the data are ignored.
    auto longer = link::decodeEcho(expected + "tail");
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->data, "ping");
}

}  // namespace
