// The dial-up link between the PC and the modem, as the installation root carries it.
//
// On the real system the modem answers UDP datagrams at 192.0.2.1 port 20480 while a dial-up
// connection runs through it. Here three parties share that link through files in <root>/run/:
//
// 1. The modem emulator publishes, while it receives the link's datagrams for the modem on COMn
//    (modemsim: from the moment a CDPD call connects until it ends), where they go:
//        <root>/run/link-comN        (N decimal, "com" in lower case, as in dosdevices/)
//    holding one line "127.0.0.1 PORT\n": an IPv4 address in dotted text, one space, the UDP port
//    in decimal. It is written whole (temporary file and rename, `publishEndpoint`) and removed when
//    that ends (`withdrawEndpoint`). Everything after the first line is ignored.
//
// 2. The dial-up service rasd records its connections in
//        <root>/run/ras-connections
//    written whole (temporary file and rename) whenever a connection changes, removed when rasd
//    ends. First line "rasd PID"; then one line per connection:
//        "HANDLE STATE COMn ENTRY"
//    HANDLE the connection handle in decimal, STATE "dialling", "connected", "closing" (being hung
//    up) or "failed" (the dial failed or the line was lost), COMn the
//    port the connection holds ("COM3"), ENTRY the phonebook entry name (the rest of the line; it
//    may contain spaces). A file whose rasd process is gone describes no connection.
//
// 3. The socket layer of every program: a datagram sent to 192.0.2.1 port 20480 goes to the
//    endpoint published for the port of the newest "connected" connection; with no such
//    connection, or no endpoint for its port, the datagram is dropped (the send still succeeds,
//    as on a PC without the link). The program's datagrams leave from its own socket, so the
//    emulator answers (and sends its reports) to the address the last datagram came from. Any
//    datagram that arrives from a published endpoint is shown to the program as coming from
//    192.0.2.1 port 20480.
//    The program's local port 20480 is the root's link port (system.conf "link_port", default
//    20480), bound on 127.0.0.1, so that roots can run side by side.
//
// ICMP echo over the link. While a connection is up, IcmpSendEcho sends, from a socket of its own
// (an ephemeral port on 127.0.0.1), one datagram per echo request to the endpoint and waits for
// the reply datagram. Both have this layout (all numbers big-endian, network order):
//
//   offset  width  field
//   0       4      magic: "ZVEQ" for a request, "ZVER" for a reply
//   4       4      IPv4 address: request = the address pinged; reply = the address that answered
//   8       2      identifier (chosen by the sender of the request, copied into the reply)
//   10      2      sequence number (likewise copied)
//   12      1      TTL: request = the TTL asked for (0: default); reply = the TTL of the answer
//   13      1      reserved, 0
//   14      2      data length L
//   16      L      data: the request's data; the reply carries the same bytes back
//
// The first byte ('Z', 0x5A) tells these datagrams apart from the modem's status protocol, whose
// first byte is an operation code below 0x10. The emulator answers a request only while the
// modem is registered with the carrier network, and then for any address the carrier reaches;
// it stays silent otherwise (the echo then times out). A datagram shorter than 16 bytes, or
// shorter than 16 + L, is not an echo datagram.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::link {

// The modem's fixed address on the link (192.0.2.1 in host byte order) and its UDP port.
constexpr uint32_t kModemAddress = 0xC0000201u;
constexpr uint16_t kModemPort = 20480;

// ---- Endpoints published by the emulator ----
struct Endpoint {
    uint32_t address = 0;  // host byte order
    uint16_t port = 0;
};

std::filesystem::path endpointFile(const std::filesystem::path& root, int comNumber);
// "127.0.0.1 20480" (a trailing line end and further lines are accepted); nullopt if malformed.
std::optional<Endpoint> parseEndpoint(std::string_view text);
std::string formatEndpoint(const Endpoint& endpoint);  // "127.0.0.1 20480\n"
bool publishEndpoint(const std::filesystem::path& root, int comNumber, const Endpoint& endpoint,
                     std::string& error);
void withdrawEndpoint(const std::filesystem::path& root, int comNumber);
std::optional<Endpoint> readEndpoint(const std::filesystem::path& root, int comNumber);

// ---- Connections recorded by rasd ----
enum class ConnectionState { Dialling, Connected, Closing, Failed };

struct ConnectionRecord {
    uint32_t handle = 0;
    ConnectionState state = ConnectionState::Dialling;
    int comNumber = 0;
    std::string entry;
};

struct ConnectionTable {
    long servicePid = 0;
    std::vector<ConnectionRecord> connections;  // oldest first
};

std::filesystem::path connectionsFile(const std::filesystem::path& root);
std::string formatConnections(const ConnectionTable& table);
// nullopt when the text is not a connection table.
std::optional<ConnectionTable> parseConnections(std::string_view text);
const char* stateName(ConnectionState state);

// Where a datagram for the modem goes now: the endpoint of the newest connected connection whose
// port has one, when the recording rasd still runs. nullopt: nowhere.
std::optional<Endpoint> activeLinkEndpoint(const std::filesystem::path& root);
// True when the address is one of the endpoints currently published in the root.
bool isPublishedEndpoint(const std::filesystem::path& root, const Endpoint& source);

// ---- ICMP echo datagrams ----
constexpr size_t kEchoHeaderSize = 16;

struct EchoDatagram {
    bool reply = false;
    uint32_t address = 0;  // host byte order
    uint16_t identifier = 0;
    uint16_t sequence = 0;
    uint8_t ttl = 0;
    std::string data;
};

std::string encodeEcho(const EchoDatagram& echo);
// nullopt when the bytes are not an echo datagram (see the layout above).
std::optional<EchoDatagram> decodeEcho(std::string_view bytes);

}  // namespace zv::link
