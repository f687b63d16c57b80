#include "phonebook_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zv::ras {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string withoutCr(const std::string& line) {
    return (!line.empty() && line.back() == '\r') ? line.substr(0, line.size() - 1) : line;
}

bool isHeader(const std::string& raw) {
    std::string line = withoutCr(raw);
    return line.size() > 2 && line.front() == '[' && line.back() == ']';
}

// "Key=value" -> key and value; false for a line without "=".
bool splitKey(const std::string& raw, std::string& key, std::string& value) {
    std::string line = withoutCr(raw);
    size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    key = line.substr(0, equals);
    value = line.substr(equals + 1);
    return true;
}

// "MEDIA=" and "DEVICE=" (in capitals) start a block; "Device=" inside the MEDIA block is the
// device's name.
bool startsBlock(const std::string& raw) {
    std::string key, value;
    return splitKey(raw, key, value) && (key == "MEDIA" || key == "DEVICE");
}

// An entry's lines split into its main block and the MEDIA/DEVICE blocks after it.
struct Block {
    std::string head;                // "MEDIA=serial", "DEVICE=modem"; empty for the main block
    std::vector<std::string> lines;  // without the head

    std::string headValue() const {
        std::string key, value;
        splitKey(head, key, value);
        return value;
    }
    const std::string* get(const char* wanted) const {
        for (const auto& line : lines) {
            std::string key, value;
            if (splitKey(line, key, value) && equalNoCase(key, wanted)) return &line;
        }
        return nullptr;
    }
    std::optional<std::string> value(const char* wanted) const {
        const std::string* line = get(wanted);
        if (!line) return std::nullopt;
        std::string key, value;
        splitKey(*line, key, value);
        return value;
    }
    // Replaces the first line of the key (keeping its line end), or appends one.
    void set(const char* wanted, const std::string& value) {
        for (auto& line : lines) {
            std::string key, old;
            if (splitKey(line, key, old) && equalNoCase(key, wanted)) {
                bool cr = !line.empty() && line.back() == '\r';
                line = key + "=" + value + (cr ? "\r" : "");
                return;
            }
        }
        lines.push_back(std::string(wanted) + "=" + value);
    }
    void trimBlankTail() {
        while (!lines.empty() && withoutCr(lines.back()).empty()) lines.pop_back();
    }
};

std::vector<Block> blocksOf(const std::vector<std::string>& lines) {
    std::vector<Block> blocks(1);
    for (const auto& line : lines) {
        if (startsBlock(line)) {
            blocks.push_back(Block{withoutCr(line), {}});
        } else {
            blocks.back().lines.push_back(line);
        }
    }
    for (auto& block : blocks) block.trimBlankTail();
    return blocks;
}

const Block* findBlock(const std::vector<Block>& blocks, const char* key, const char* value) {
    for (const auto& block : blocks) {
        std::string k, v;
        if (!block.head.empty() && splitKey(block.head, k, v) && k == key && (!value || equalNoCase(v, value)))
            return &block;
    }
    return nullptr;
}

// The DEVICE block of the device the entry dials through (the first one that is no script).
const Block* deviceBlock(const std::vector<Block>& blocks) {
    for (const auto& block : blocks) {
        std::string k, v;
        if (!block.head.empty() && splitKey(block.head, k, v) && k == "DEVICE" && !equalNoCase(v, "switch"))
            return &block;
    }
    return nullptr;
}

long number(const std::optional<std::string>& text, long fallback) {
    if (!text || text->empty()) return fallback;
    return std::strtol(text->c_str(), nullptr, 10);
}

RASIPADDR address(const std::optional<std::string>& text) {
    RASIPADDR out{0, 0, 0, 0};
    if (!text) return out;
    unsigned parts[4] = {0, 0, 0, 0};
    if (std::sscanf(text->c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) == 4)
        out = RASIPADDR{static_cast<BYTE>(parts[0]), static_cast<BYTE>(parts[1]), static_cast<BYTE>(parts[2]),
                        static_cast<BYTE>(parts[3])};
    return out;
}

std::string addressText(const RASIPADDR& a) {
    return std::to_string(a.a) + "." + std::to_string(a.b) + "." + std::to_string(a.c) + "." + std::to_string(a.d);
}

template <size_t N>
void copyField(CHAR (&field)[N], const std::optional<std::string>& text) {
    std::memset(field, 0, N);
    if (text) std::strncpy(field, text->c_str(), N - 1);
}

template <size_t N>
std::string fieldText(const CHAR (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Option bits and the phonebook settings that hold them (value when the bit is set, when clear).
struct OptionKey {
    DWORD bit;
    const char* key;
    const char* set;
    const char* clear;
};
constexpr OptionKey kMainOptions[] = {
    {RASEO_UseCountryAndAreaCodes, "UseCountryAndAreaCodes", "1", "0"},
    {RASEO_SpecificIpAddr, "IpAssign", "2", "1"},
    {RASEO_SpecificNameServers, "IpNameAssign", "2", "1"},
    {RASEO_IpHeaderCompression, "IpHeaderCompression", "1", "0"},
    {RASEO_RemoteDefaultGateway, "IpPrioritizeRemote", "1", "0"},
    {RASEO_DisableLcpExtensions, "LcpExtensions", "0", "1"},
    {RASEO_ModemLights, "ShowMonitorIconInTaskBar", "1", "0"},
    {RASEO_SwCompression, "SwCompression", "1", "0"},
    {RASEO_RequireDataEncryption, "DataEncryption", "1", "0"},
    {RASEO_UseLogonCredentials, "AutoLogon", "1", "0"},
};

DWORD baseProtocolToFraming(long base) {
    switch (base) {
        case 2: return RASFP_Slip;
        case 3: return RASFP_Ras;
        default: return RASFP_Ppp;
    }
}

long framingToBaseProtocol(DWORD framing) {
    switch (framing) {
        case RASFP_Slip: return 2;
        case RASFP_Ras: return 3;
        default: return 1;
    }
}

uint32_t dialParamsUid(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<uint8_t>(lower(c))) * 16777619u;
    return 10000000u + hash % 90000000u;
}

}  // namespace

PhonebookText PhonebookText::parse(const std::string& text) {
    PhonebookText book;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            book.lines.push_back(text.substr(start));
            book.endsWithNewline = false;
            break;
        }
        book.lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return book;
}

std::string PhonebookText::toText() const {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || endsWithNewline) out += '\n';
    }
    return out;
}

std::optional<PhonebookText::Range> PhonebookText::find(const std::string& name) const {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!isHeader(lines[i])) continue;
        std::string header = withoutCr(lines[i]);
        if (!equalNoCase(header.substr(1, header.size() - 2), name)) continue;
        size_t end = i + 1;
        while (end < lines.size() && !isHeader(lines[end])) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

RASENTRYA defaultEntry() {
    RASENTRYA entry{};
    entry.dwSize = sizeof entry;
    entry.dwfOptions = RASEO_RemoteDefaultGateway | RASEO_ModemLights | RASEO_SwCompression |
                       RASEO_IpHeaderCompression;
    entry.dwCountryID = 1;
    entry.dwCountryCode = 1;
    entry.dwFrameSize = 1006;
    entry.dwfNetProtocols = RASNP_Ip;
    entry.dwFramingProtocol = RASFP_Ppp;
    std::strcpy(entry.szDeviceType, RASDT_Modem);
    return entry;
}

RASENTRYA entryFromLines(const PhonebookText& book, PhonebookText::Range range) {
    std::vector<std::string> lines(book.lines.begin() + static_cast<long>(range.begin) + 1,
                                   book.lines.begin() + static_cast<long>(range.end));
    auto blocks = blocksOf(lines);
    const Block& main = blocks.front();
    const Block* media = findBlock(blocks, "MEDIA", nullptr);
    const Block* device = deviceBlock(blocks);
    const Block* script = findBlock(blocks, "DEVICE", "switch");

    RASENTRYA entry{};
    entry.dwSize = sizeof entry;
    for (const auto& option : kMainOptions) {
        auto value = main.value(option.key);
        if (value && *value == option.set) entry.dwfOptions |= option.bit;
    }
    if (device && device->value("PromoteAlternates") == std::optional<std::string>("1"))
        entry.dwfOptions |= RASEO_PromoteAlternates;
    entry.dwCountryID = static_cast<DWORD>(number(main.value("CountryID"), 0));
    entry.dwCountryCode = static_cast<DWORD>(number(main.value("CountryCode"), 0));
    copyField(entry.szAreaCode, main.value("AreaCode"));
    if (device) copyField(entry.szLocalPhoneNumber, device->value("PhoneNumber"));
    entry.ipaddr = address(main.value("IpAddress"));
    entry.ipaddrDns = address(main.value("IpDnsAddress"));
    entry.ipaddrDnsAlt = address(main.value("IpDns2Address"));
    entry.ipaddrWins = address(main.value("IpWinsAddress"));
    entry.ipaddrWinsAlt = address(main.value("IpWins2Address"));
    entry.dwFrameSize = static_cast<DWORD>(number(main.value("IpFrameSize"), 1006));
    entry.dwfNetProtocols = static_cast<DWORD>(~number(main.value("ExcludedProtocols"), 0)) &
                            (RASNP_NetBEUI | RASNP_Ipx | RASNP_Ip);
    entry.dwFramingProtocol = baseProtocolToFraming(number(main.value("BaseProtocol"), 1));
    if (script) copyField(entry.szScript, script->value("Type"));
    copyField(entry.szAutodialDll, main.value("CustomDialDll"));
    copyField(entry.szAutodialFunc, main.value("CustomDialFunc"));
    if (device) copyField(entry.szDeviceType, device->headValue());
    if (media) copyField(entry.szDeviceName, media->value("Device"));
    return entry;
}

std::vector<std::string> linesFromEntry(const std::string& name, const RASENTRYA& entry,
                                        const std::vector<std::string>* old, const std::string& port) {
    std::vector<Block> blocks = old ? blocksOf(*old) : std::vector<Block>(1);
    Block main = blocks.front();
    const Block* oldMedia = findBlock(blocks, "MEDIA", nullptr);
    const Block* oldDevice = deviceBlock(blocks);
    const Block* oldScript = findBlock(blocks, "DEVICE", "switch");

    if (!old) {
        // A new entry starts from the settings the system writes for every entry.
        for (const char* line : {"Description=", "AutoLogon=0", "UsePwForNetwork=0", "Authentication=-1",
                                 "SkipNwcWarning=0", "SkipDownLevelDialog=0", "DialMode=1", "DialPercent=90",
                                 "DialSeconds=120", "HangUpPercent=50", "HangUpSeconds=120",
                                 "IdleDisconnectSeconds=0", "SecureLocalFiles=0", "AuthRestrictions=0"})
            main.lines.push_back(line);
        main.set("DialParamsUID", std::to_string(dialParamsUid(name)));
    }
    main.set("BaseProtocol", std::to_string(framingToBaseProtocol(entry.dwFramingProtocol)));
    main.set("ExcludedProtocols",
             std::to_string(~entry.dwfNetProtocols & (RASNP_NetBEUI | RASNP_Ipx | RASNP_Ip)));
    for (const auto& option : kMainOptions)
        main.set(option.key, (entry.dwfOptions & option.bit) ? option.set : option.clear);
    main.set("AreaCode", fieldText(entry.szAreaCode));
    main.set("CountryID", std::to_string(entry.dwCountryID));
    main.set("CountryCode", std::to_string(entry.dwCountryCode));
    main.set("CustomDialDll", fieldText(entry.szAutodialDll));
    main.set("CustomDialFunc", fieldText(entry.szAutodialFunc));
    main.set("IpAddress", addressText(entry.ipaddr));
    main.set("IpDnsAddress", addressText(entry.ipaddrDns));
    main.set("IpDns2Address", addressText(entry.ipaddrDnsAlt));
    main.set("IpWinsAddress", addressText(entry.ipaddrWins));
    main.set("IpWins2Address", addressText(entry.ipaddrWinsAlt));
    main.set("IpFrameSize", std::to_string(entry.dwFrameSize));

    Block media = oldMedia ? *oldMedia : Block{"MEDIA=serial", {"OtherPortOk=1"}};
    if (!media.get("Port") && !port.empty()) media.lines.insert(media.lines.begin(), "Port=" + port);
    media.set("Device", fieldText(entry.szDeviceName));

    Block device = oldDevice ? *oldDevice
                             : Block{"", {"PhoneNumber=", "PromoteAlternates=0", "HwFlowControl=1", "Protocol=0",
                                          "Compression=0", "Speaker=0"}};
    device.head = "DEVICE=" + fieldText(entry.szDeviceType);
    device.set("PhoneNumber", fieldText(entry.szLocalPhoneNumber));
    device.set("PromoteAlternates", (entry.dwfOptions & RASEO_PromoteAlternates) ? "1" : "0");

    std::vector<std::string> out{"[" + name + "]"};
    auto append = [&](const Block& block) {
        if (!block.head.empty()) out.push_back(block.head);
        out.insert(out.end(), block.lines.begin(), block.lines.end());
        out.push_back("");
    };
    append(main);
    append(media);
    append(device);
    if (entry.szScript[0] != '\0') {
        Block script = oldScript ? *oldScript : Block{"DEVICE=switch", {}};
        script.set("Type", fieldText(entry.szScript));
        append(script);
    }
    return out;
}

}  // namespace zv::ras
