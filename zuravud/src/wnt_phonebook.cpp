// Windows NT 4: the CDPD entry in the system phonebook file, written as a complete entry text.
// An existing entry of the same name is replaced in place (the file is rewritten as
// "RasPhone.pbk.nrv" and put in place, the old one kept as "Rasphone.bak"); otherwise the entry
// is appended. Other entries, comments and blank lines pass through unchanged.
#include <cstdio>
#include <cstring>

#include "ras_paths.h"
#include "text_util.h"
#include "win32.h"
#include "zuravud/wntmdm.h"
#include "zv/file_streams.h"

using namespace zuravud;

namespace {

constexpr int kPieceSize = 1024;  // lines are read in pieces of at most 1023 characters

// A text as one phonebook value: it ends at the first line break, so that it cannot add lines.
void putValue(FILE* file, const char* key, const char* value) {
    std::fputs(key, file);
    std::fwrite(value, 1, std::strcspn(value, "\r\n"), file);
    std::fputc('\n', file);
}

}  // namespace

wntmdm::wntmdm() : m_entryCount(0), m_entryFirstLine(0), m_entryEndLine(0), m_dns{}, m_port{} {}

wntmdm::~wntmdm() = default;

void wntmdm::wntPhbkPath(char* out, int size) { rasFilePath(out, size, kPhonebookFile); }
void wntmdm::wntCDPDScriptPath(char* out, int size) { rasFilePath(out, size, kCdpdScriptFile); }
void wntmdm::wntVurUDADScriptPath(char* out, int size) { rasFilePath(out, size, kVurudadScriptFile); }

void wntmdm::ScanDialUpConnections(const char* phonebook, const char* name) {
    m_entryCount = 0;
    m_entryFirstLine = 0;
    m_entryEndLine = 0;
    m_dns[0] = '\0';
    m_port[0] = '\0';
    FILE* file = zv::openFile(phonebook, "r");
    if (!file) return;

    char header[kPieceSize + 2];
    std::snprintf(header, sizeof header, "[%s]", name ? name : "");
    bool open = false;
    int number = 0;
    char line[kPieceSize];
    while (std::fgets(line, sizeof line, file)) {
        ++number;
        line[std::strcspn(line, "\r\n")] = '\0';
        size_t length = std::strlen(line);
        if (length <= 2) continue;
        if (line[0] == '[' && line[length - 1] == ']') {
            if (open) {
                m_entryEndLine = number;
                open = false;
            }
            if (startsWithNoCase(line, header)) {
                if (++m_entryCount == 1) {
                    m_entryFirstLine = number;
                    open = true;
                }
            }
            continue;
        }
        if (!open) continue;
        if (startsWithNoCase(line, "IpDnsAddress=")) {
            copyText(m_dns, sizeof m_dns, line + std::strlen("IpDnsAddress="));
        } else if (startsWithNoCase(line, "Port=COM")) {
            // The whole port name: "COM12" stays "COM12".
            copyText(m_port, sizeof m_port, line + std::strlen("Port="));
        }
    }
    if (open) m_entryEndLine = number + 1;
    std::fclose(file);
}

bool wntmdm::wntFixConnection(const char* phonebook, const char* name, const char* device, const char* comPort,
                              const char* dns, const char* script, int speed) {
    ScanDialUpConnections(phonebook, name);
    if (m_entryCount == 0) {
        FILE* file = zv::openFile(phonebook, "a");
        if (!file) return false;
        std::fputs("\n\n", file);
        WriteConnection(file, name, device, comPort, dns, script, speed);
        std::fclose(file);
        return true;
    }

    char newPath[MAX_PATH + 8];
    copyText(newPath, sizeof newPath, phonebook);
    appendText(newPath, sizeof newPath, kNewPhonebookSuffix);
    FILE* in = zv::openFile(phonebook, "r");
    if (!in) return false;
    FILE* out = zv::openFile(newPath, "w");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char line[kPieceSize];
    int number = 0;
    bool written = false;
    while (std::fgets(line, sizeof line, in)) {
        ++number;
        if (number >= m_entryFirstLine && number < m_entryEndLine) {
            if (!written) {
                WriteConnection(out, name, device, comPort, dns, script, speed);
                written = true;
            }
            continue;
        }
        std::fputs(line, out);
    }
    if (!written) WriteConnection(out, name, device, comPort, dns, script, speed);
    std::fclose(in);
    bool complete = std::fclose(out) == 0;
    if (complete) UpdatePbkFile();
    return true;
}

void wntmdm::WriteConnection(FILE* file, const char* name, const char* device, const char* comPort,
                             const char* dns, const char* script, int speed) {
    bool scripted = script && script[0] != '\0';
    const char* dnsText = dns ? (dns[0] != '\0' ? dns : "0.0.0.0") : (m_dns[0] != '\0' ? m_dns : "0.0.0.0");
    const char* portText = comPort ? comPort : (m_port[0] != '\0' ? m_port : "COM1");

    std::fputc('[', file);
    std::fwrite(name, 1, std::strcspn(name, "\r\n"), file);
    std::fputs("]\n", file);
    std::fputs("Description=\n"
               "AutoLogon=0\n"
               "DialParamsUID=11550739\n"
               "UsePwForNetwork=0\n",
               file);
    std::fputs(scripted ? "BaseProtocol=2\n" : "BaseProtocol=1\n", file);
    std::fputs("Authentication=-1\n"
               "ExcludedProtocols=0\n"
               "LcpExtensions=1\n"
               "DataEncryption=0\n"
               "SwCompression=1\n"
               "UseCountryAndAreaCodes=0\n"
               "AreaCode=\n"
               "CountryID=1\n"
               "CountryCode=1\n"
               "SkipNwcWarning=0\n"
               "SkipDownLevelDialog=0\n"
               "DialMode=1\n"
               "DialPercent=90\n"
               "DialSeconds=120\n"
               "HangUpPercent=50\n"
               "HangUpSeconds=120\n"
               "IdleDisconnectSeconds=0\n"
               "SecureLocalFiles=0\n"
               "CustomDialDll=\n"
               "CustomDialFunc=\n",
               file);
    std::fputs(scripted ? "AuthRestrictions=2\n" : "AuthRestrictions=0\n", file);
    std::fputs("IpPrioritizeRemote=1\n", file);
    std::fputs(scripted ? "IpHeaderCompression=0\n" : "IpHeaderCompression=1\n", file);
    std::fputs("IpAddress=0.0.0.0\n", file);
    putValue(file, "IpDnsAddress=", dnsText);
    std::fputs("IpDns2Address=0.0.0.0\n"
               "IpWinsAddress=0.0.0.0\n"
               "IpWins2Address=0.0.0.0\n"
               "IpAssign=1\n"
               "IpNameAssign=1\n"
               "IpFrameSize=1006\n"
               "\n"
               "MEDIA=serial\n",
               file);
    putValue(file, "Port=", portText);
    std::fputs("OtherPortOk=1\n", file);
    putValue(file, "Device=", device ? device : "");
    std::fprintf(file, "ConnectBPS=%d\n", speed);
    std::fputs("\n"
               "DEVICE=modem\n"
               "PhoneNumber=\n"
               "PromoteAlternates=1\n"
               "HwFlowControl=1\n"
               "Protocol=0\n"
               "Compression=0\n"
               "Speaker=0\n"
               "\n",
               file);
    if (scripted) {
        std::fputs("DEVICE=switch\n", file);
        putValue(file, "Type=", script);
        std::fputs("\n", file);
    }
}

int wntmdm::UpdatePbkFile() {
    char directory[MAX_PATH] = "";
    rasFilePath(directory, sizeof directory, kRasDirectory);
    if (directory[0] == '\0') return -1;
    char phonebook[MAX_PATH + 32];
    char newPhonebook[MAX_PATH + 32];
    char backup[MAX_PATH + 32];
    copyText(phonebook, sizeof phonebook, directory);
    appendText(phonebook, sizeof phonebook, kPhonebookName);
    copyText(newPhonebook, sizeof newPhonebook, directory);
    appendText(newPhonebook, sizeof newPhonebook, kNewPhonebookName);
    copyText(backup, sizeof backup, directory);
    appendText(backup, sizeof backup, kBackupPhonebookName);

    DeleteFileA(backup);
    if (!MoveFileA(phonebook, backup)) return -1;
    if (!MoveFileA(newPhonebook, phonebook)) {
        DWORD error = GetLastError();
        return error != 0 ? static_cast<int>(error) : 1;
    }
    return 0;
}
