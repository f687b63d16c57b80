// Files and datagrams of the dial-up link shared by the emulator, rasd and the socket layer.
#include "zv/link_endpoint.h"

#include <strings.h>

#include <charconv>
#include <system_error>

#include "zv/atomic_file.h"
#include "zv/programs.h"

namespace zv::link {
namespace {

namespace fs = std::filesystem;

// Strict dotted quad in decimal ("127.0.0.1").
std::optional<uint32_t> parseDottedQuad(std::string_view text) {
    uint32_t value = 0;
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') return std::nullopt;
            ++pos;
        }
        unsigned number = 0;
        auto [end, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), number);
        if (ec != std::errc() || end == text.data() + pos || number > 255) return std::nullopt;
        pos = static_cast<size_t>(end - text.data());
        value = (value << 8) | number;
    }
    if (pos != text.size()) return std::nullopt;
    return value;
}

std::string dottedQuad(uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xff) + "." +
           std::to_string((address >> 8) & 0xff) + "." + std::to_string(address & 0xff);
}

std::string_view firstLine(std::string_view text) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::optional<std::string> readSmallFile(const fs::path& path) {
    std::string content, error;
    if (!readWholeFile(path, content, error)) return std::nullopt;
    return content;
}

void putBig16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v & 0xff));
}
uint16_t getBig16(std::string_view in, size_t at) {
    return static_cast<uint16_t>((static_cast<uint8_t>(in[at]) << 8) | static_cast<uint8_t>(in[at + 1]));
}

// "COM3" -> 3 (1..255), else 0.
int parseComName(std::string_view name) {
    if (name.size() < 4 || strncasecmp(name.data(), "COM", 3) != 0) return 0;
    int number = 0;
    auto [end, ec] = std::from_chars(name.data() + 3, name.data() + name.size(), number);
    if (ec != std::errc() || end != name.data() + name.size() || number < 1 || number > 255) return 0;
    return number;
}

}  // namespace

fs::path endpointFile(const fs::path& root, int comNumber) {
    return root / "run" / ("link-com" + std::to_string(comNumber));
}

std::optional<Endpoint> parseEndpoint(std::string_view text) {
    std::string_view line = firstLine(text);
    size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    auto address = parseDottedQuad(line.substr(0, space));
    std::string_view portText = line.substr(space + 1);
    unsigned port = 0;
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (!address || ec != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
        return std::nullopt;
    return Endpoint{*address, static_cast<uint16_t>(port)};
}

std::string formatEndpoint(const Endpoint& endpoint) {
    return dottedQuad(endpoint.address) + " " + std::to_string(endpoint.port) + "\n";
}

bool publishEndpoint(const fs::path& root, int comNumber, const Endpoint& endpoint, std::string& error) {
    return writeFileAtomically(endpointFile(root, comNumber), formatEndpoint(endpoint), error);
}

void withdrawEndpoint(const fs::path& root, int comNumber) {
    std::error_code ec;
    fs::remove(endpointFile(root, comNumber), ec);
}

std::optional<Endpoint> readEndpoint(const fs::path& root, int comNumber) {
    auto text = readSmallFile(endpointFile(root, comNumber));
    if (!text) return std::nullopt;
    return parseEndpoint(*text);
}

fs::path connectionsFile(const fs::path& root) { return root / "run" / "ras-connections"; }

const char* stateName(ConnectionState state) {
    switch (state) {
        case ConnectionState::Dialling: return "dialling";
        case ConnectionState::Connected: return "connected";
        case ConnectionState::Closing: return "closing";
        case ConnectionState::Failed: return "failed";
    }
    return "failed";
}

std::string formatConnections(const ConnectionTable& table) {
    std::string text = "rasd " + std::to_string(table.servicePid) + "\n";
    for (const ConnectionRecord& c : table.connections) {
        text += std::to_string(c.handle) + " " + stateName(c.state) + " COM" + std::to_string(c.comNumber) + " " +
                c.entry + "\n";
    }
    return text;
}

std::optional<ConnectionTable> parseConnections(std::string_view text) {
    ConnectionTable table;
    bool first = true;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            first = false;
            if (line.substr(0, 5) != "rasd ") return std::nullopt;
            auto [p, ec] = std::from_chars(line.data() + 5, line.data() + line.size(), table.servicePid);
            if (ec != std::errc() || p != line.data() + line.size() || table.servicePid <= 0) return std::nullopt;
            continue;
        }
        if (line.empty()) continue;
        // HANDLE STATE COMn ENTRY
        ConnectionRecord record;
        size_t a = line.find(' ');
        size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
        size_t c = b == std::string_view::npos ? b : line.find(' ', b + 1);
        if (c == std::string_view::npos) return std::nullopt;
        auto [p, ec] = std::from_chars(line.data(), line.data() + a, record.handle);
        if (ec != std::errc() || p != line.data() + a) return std::nullopt;
        std::string_view state = line.substr(a + 1, b - a - 1);
        if (state == "dialling") record.state = ConnectionState::Dialling;
        else if (state == "connected") record.state = ConnectionState::Connected;
        else if (state == "closing") record.state = ConnectionState::Closing;
        else if (state == "failed") record.state = ConnectionState::Failed;
        else return std::nullopt;
        record.comNumber = parseComName(line.substr(b + 1, c - b - 1));
        if (record.comNumber == 0) return std::nullopt;
        record.entry = std::string(line.substr(c + 1));
        table.connections.push_back(std::move(record));
    }
    if (first) return std::nullopt;
    return table;
}

std::optional<Endpoint> activeLinkEndpoint(const fs::path& root) {
    auto text = readSmallFile(connectionsFile(root));
    if (!text) return std::nullopt;
    auto table = parseConnections(*text);
    if (!table || !processAlive(static_cast<pid_t>(table->servicePid))) return std::nullopt;
    for (auto it = table->connections.rbegin(); it != table->connections.rend(); ++it) {
        if (it->state != ConnectionState::Connected) continue;
        if (auto endpoint = readEndpoint(root, it->comNumber)) return endpoint;
    }
    return std::nullopt;
}

bool isPublishedEndpoint(const fs::path& root, const Endpoint& source) {
    std::error_code ec;
    for (fs::directory_iterator it(root / "run", ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind("link-com", 0) != 0) continue;
        int number = parseComName(std::string_view(name).substr(5));
        if (number == 0) continue;
        auto endpoint = readEndpoint(root, number);
        if (endpoint && endpoint->address == source.address && endpoint->port == source.port) return true;
    }
    return false;
}

std::string encodeEcho(const EchoDatagram& echo) {
    std::string out = echo.reply ? "ZVER" : "ZVEQ";
    out.push_back(static_cast<char>(echo.address >> 24));
    out.push_back(static_cast<char>((echo.address >> 16) & 0xff));
    out.push_back(static_cast<char>((echo.address >> 8) & 0xff));
    out.push_back(static_cast<char>(echo.address & 0xff));
    putBig16(out, echo.identifier);
    putBig16(out, echo.sequence);
    out.push_back(static_cast<char>(echo.ttl));
    out.push_back(0);
    putBig16(out, static_cast<uint16_t>(echo.data.size()));
    out += echo.data.substr(0, 0xffff);
    return out;
}

std::optional<EchoDatagram> decodeEcho(std::string_view bytes) {
    if (bytes.size() < kEchoHeaderSize) return std::nullopt;
    EchoDatagram echo;
    if (bytes.substr(0, 4) == "ZVEQ") echo.reply = false;
    else if (bytes.substr(0, 4) == "ZVER") echo.reply = true;
    else return std::nullopt;
    echo.address = (static_cast<uint32_t>(static_cast<uint8_t>(bytes[4])) << 24) |
                   (static_cast<uint32_t>(static_cast<uint8_t>(bytes[5])) << 16) |
                   (static_cast<uint32_t>(static_cast<uint8_t>(bytes[6])) << 8) | static_cast<uint8_t>(bytes[7]);
    echo.identifier = getBig16(bytes, 8);
    echo.sequence = getBig16(bytes, 10);
    echo.ttl = static_cast<uint8_t>(bytes[12]);
    uint16_t length = getBig16(bytes, 14);
    if (bytes.size() < kEchoHeaderSize + length) return std::nullopt;
    echo.data = std::string(bytes.substr(kEchoHeaderSize, length));
    return echo;
}

}  // namespace zv::link
