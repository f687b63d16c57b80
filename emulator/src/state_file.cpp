#include "state_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "nei_text.h"
#include "text_util.h"

namespace modemsim {

namespace {

std::string spniText(const std::vector<int>& spni) {
    std::string text;
    for (size_t i = 0; i < spni.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(spni[i]);
    }
    return text;
}

bool parseNumber(std::string_view value, int64_t min, int64_t max, int64_t& out) {
    const auto number = parseInteger(value, min, max);
    if (!number) return false;
    out = *number;
    return true;
}

template <typename T>
bool parseInto(std::string_view value, int64_t min, int64_t max, T& field) {
    int64_t number = 0;
    if (!parseNumber(value, min, max, number)) return false;
    field = static_cast<T>(number);
    return true;
}

bool parseFlag(std::string_view value, bool& field) {
    if (value == "1") field = true;
    else if (value == "0") field = false;
    else return false;
    return true;
}

// Whole-number keys: name, range, field.
struct NumberKey {
    std::string_view name;
    int64_t min, max;
    int ModemSettings::*field;
};

constexpr NumberKey kNumberKeys[] = {
    {"reg45", 3, 4, &ModemSettings::reg45},
    {"reg174", 1, 4, &ModemSettings::reg174},
    {"reg176", 1, 4, &ModemSettings::reg176},
    {"reg178", 1, 2, &ModemSettings::reg178},
    {"reg215", 0, 240, &ModemSettings::reg215},
    {"power.sleep", 0, 65535, &ModemSettings::sleepSeconds},
    {"remote.port", 0, 65535, &ModemSettings::remotePort},
    {"remote.mode", 0, 2, &ModemSettings::remoteMode},
    {"acq.spni_mode", 0, 255, &ModemSettings::acqSpniMode},
    {"acq.kept", 0, 255, &ModemSettings::acqKept},
    {"counters.resets", 0, 255, &ModemSettings::resets},
    {"counters.shutdowns", 0, 255, &ModemSettings::shutdowns},
    {"counters.errors", 0, 255, &ModemSettings::errors},
};

std::string hexBytes(const std::array<uint8_t, 8>& bytes) {
    std::string text;
    char piece[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(piece, sizeof piece, "%02x", bytes[i]);
        if (i > 0) text += ' ';
        text += piece;
    }
    return text;
}

// Eight bytes as two hex digits each, separated by blanks.
bool parseHexBytes(std::string_view value, std::array<uint8_t, 8>& bytes) {
    std::vector<std::string_view> pieces;
    for (const std::string_view piece : split(value, ' ')) {
        if (!piece.empty()) pieces.push_back(piece);
    }
    if (pieces.size() != bytes.size()) return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned byte = 0;
        const char* end = pieces[i].data() + pieces[i].size();
        const auto [stop, ec] = std::from_chars(pieces[i].data(), end, byte, 16);
        if (pieces[i].size() != 2 || ec != std::errc() || stop != end) return false;
        bytes[i] = static_cast<uint8_t>(byte);
    }
    return true;
}

// Applies one key; false when the key is unknown or the value invalid.
bool applyKey(std::string_view key, std::string_view value, ModemSettings& s, std::string& why) {
    why = "invalid value";
    for (const NumberKey& k : kNumberKeys) {
        if (key == k.name) return parseInto(value, k.min, k.max, s.*k.field);
    }
    if (key == "model") {
        s.model = std::string(value);
        return true;
    }
    if (key == "esn" || key == "eid") {
        (key == "esn" ? s.esn : s.eid) = std::string(value);
        return true;
    }
    for (int n = 0; n < 2; ++n) {
        const std::string prefix = "nam" + std::to_string(n + 1) + ".";
        if (key.substr(0, prefix.size()) != prefix) continue;
        const std::string_view field = key.substr(prefix.size());
        if (field == "phone") {
            s.nams[n].phone = std::string(value);
            return true;
        }
        if (field == "sid") return parseInto(value, 0, 65535, s.nams[n].systemId);
        if (field == "side") return parseInto(value, 0, 4, s.nams[n].side);
        break;
    }
    for (int n = 0; n < 4; ++n) {
        if (key == "nei" + std::to_string(n + 1)) {
            const auto address = parseNei(value);
            if (!address) return false;
            s.neis[n] = *address;
            return true;
        }
    }
    if (key == "reg46") return parseInto(value, 1, 7, s.reg46) && (s.reg46 == 1 || s.reg46 == 4 || s.reg46 == 7);
    if (key == "reg175") return parseInto(value, INT32_MIN, UINT32_MAX, s.reg175);
    if (key == "spni") {
        s.spni.clear();
        if (value.empty()) return true;
        for (const std::string_view piece : split(value, ',')) {
            int number = 0;
            if (!parseInto(trim(piece), 0, 65535, number)) return false;
            s.spni.push_back(number);
        }
        return s.spni.size() <= 4;
    }
    if (key == "profile.echo") return parseFlag(value, s.profileEcho);
    if (key == "profile.verbose") return parseFlag(value, s.profileVerbose);
    if (key == "profile.quiet") return parseFlag(value, s.profileQuiet);
    if (key == "auto_registration") return parseFlag(value, s.autoRegistration);
    if (key == "power.kept") return parseHexBytes(value, s.powerKept);
    why = "unknown key";
    return false;
}

}  // namespace

std::string formatSettings(const ModemSettings& s) {
    std::ostringstream out;
    out << "# modemsim: the modem's stored settings (key = value)\n";
    out << "model = " << s.model << "\n";
    out << "esn = " << s.esn << "\n";
    out << "eid = " << s.eid << "\n";
    for (int n = 0; n < 2; ++n) {
        out << "nam" << n + 1 << ".phone = " << s.nams[n].phone << "\n";
        out << "nam" << n + 1 << ".sid = " << s.nams[n].systemId << "\n";
        out << "nam" << n + 1 << ".side = " << s.nams[n].side << "\n";
    }
    for (int n = 0; n < 4; ++n) out << "nei" << n + 1 << " = " << formatNei(s.neis[n]) << "\n";
    out << "reg45 = " << s.reg45 << "\n";
    out << "reg46 = " << s.reg46 << "\n";
    out << "reg174 = " << s.reg174 << "\n";
    out << "reg175 = " << s.reg175 << "\n";
    out << "reg176 = " << s.reg176 << "\n";
    out << "reg178 = " << s.reg178 << "\n";
    out << "reg215 = " << s.reg215 << "\n";
    out << "spni = " << spniText(s.spni) << "\n";
    out << "profile.echo = " << (s.profileEcho ? 1 : 0) << "\n";
    out << "profile.verbose = " << (s.profileVerbose ? 1 : 0) << "\n";
    out << "profile.quiet = " << (s.profileQuiet ? 1 : 0) << "\n";
    out << "auto_registration = " << (s.autoRegistration ? 1 : 0) << "\n";
    for (const NumberKey& k : kNumberKeys) {
        if (k.name.substr(0, 3) != "reg") out << k.name << " = " << s.*k.field << "\n";
    }
    out << "power.kept = " << hexBytes(s.powerKept) << "\n";
    return out.str();
}

bool parseSettings(std::string_view text, ModemSettings& settings, std::string& error) {
    int lineNumber = 0;
    for (const std::string_view rawLine : split(text, '\n')) {
        ++lineNumber;
        const std::string_view line = trim(rawLine);
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = "line " + std::to_string(lineNumber) + ": expected \"key = value\"";
            return false;
        }
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        std::string why;
        if (!applyKey(key, value, settings, why)) {
            error = "line " + std::to_string(lineNumber) + ": " + why + " for \"" + std::string(key) + "\"";
            return false;
        }
    }
    return true;
}

bool loadSettingsFile(const std::string& path, ModemSettings& settings, bool& exists, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        exists = errno != ENOENT;
        if (exists) error = path + ": " + std::strerror(errno);
        return !exists;
    }
    exists = true;
    std::ostringstream content;
    content << in.rdbuf();
    if (!parseSettings(content.str(), settings, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool saveSettingsFile(const std::string& path, const ModemSettings& settings, std::string& error) {
    const std::string temp = path + ".tmp." + std::to_string(::getpid());
    const std::string text = formatSettings(settings);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(ok ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void StateFileStore::save(const ModemSettings& settings) {
    std::string error;
    if (!saveSettingsFile(path_, settings, error)) std::fprintf(stderr, "modemsim: cannot save state: %s\n", error.c_str());
}

}  // namespace modemsim
