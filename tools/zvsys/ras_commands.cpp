// zvsys ras: lists, dials and hangs up the root's dial-up connections with the same RAS calls the
// programs make, so what it shows is what they see.
#include "ras_commands.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "cli.h"
#include "win32.h"

namespace {

struct Named {
    DWORD value;
    const char* text;
};

constexpr Named kStates[] = {
    {RASCS_OpenPort, "opening the port"},       {RASCS_PortOpened, "port opened"},
    {RASCS_ConnectDevice, "dialling"},          {RASCS_DeviceConnected, "modem connected"},
    {RASCS_AllDevicesConnected, "modem connected"}, {RASCS_Authenticate, "authenticating"},
    {RASCS_Authenticated, "authenticated"},     {RASCS_Connected, "connected"},
    {RASCS_Disconnected, "disconnected"},
};

constexpr Named kErrors[] = {
    {ERROR_INVALID_HANDLE, "no such connection"},
    {ERROR_PORT_ALREADY_OPEN, "the port is already open (another program holds it)"},
    {ERROR_CANNOT_FIND_PHONEBOOK_ENTRY, "no such dial-up entry"},
    {ERROR_CORRUPT_PHONEBOOK, "the entry cannot be read"},
    {ERROR_PORT_NOT_AVAILABLE, "the modem's port is not available (no installed modem or no device)"},
    {ERROR_PORT_DISCONNECTED, "the port went away"},
    {ERROR_REMOTE_DISCONNECTION, "the modem ended the call"},
    {ERROR_USER_DISCONNECTION, "hung up"},
    {ERROR_FROM_DEVICE, "the modem answered ERROR"},
    {ERROR_LINE_BUSY, "busy"},
    {ERROR_NO_ANSWER, "no answer"},
    {ERROR_NO_CARRIER, "no carrier"},
    {ERROR_NO_DIALTONE, "no dial tone"},
    {ERROR_PORT_OR_DEVICE, "the modem does not answer"},
    {ERROR_RASMAN_CANNOT_INITIALIZE, "the dial-up service cannot be started"},
};

std::string describe(const Named* table, size_t count, DWORD value) {
    for (size_t i = 0; i < count; ++i)
        if (table[i].value == value) return table[i].text;
    return "state " + std::to_string(value);
}
std::string stateText(DWORD state) { return describe(kStates, std::size(kStates), state); }
std::string errorText(DWORD error) {
    return "error " + std::to_string(error) + ": " + describe(kErrors, std::size(kErrors), error);
}

std::vector<RASCONNA> connections(DWORD& status) {
    std::vector<RASCONNA> list(1);
    for (;;) {
        list[0].dwSize = sizeof(RASCONNA);
        DWORD size = static_cast<DWORD>(list.size() * sizeof(RASCONNA)), count = 0;
        status = RasEnumConnectionsA(list.data(), &size, &count);
        if (status == ERROR_BUFFER_TOO_SMALL) {
            list.resize(size / sizeof(RASCONNA) + 1);
            continue;
        }
        list.resize(status == ERROR_SUCCESS ? count : 0);
        return list;
    }
}

int list() {
    DWORD status = 0;
    for (const RASCONNA& c : connections(status)) {
        RASCONNSTATUSA s{};
        s.dwSize = sizeof s;
        std::string state = RasGetConnectStatusA(c.hrasconn, &s) == ERROR_SUCCESS ? stateText(s.rasconnstate) : "gone";
        std::printf("%s\t%s\t%s\t%lu\n", c.szEntryName, state.c_str(), c.szDeviceName,
                    static_cast<unsigned long>(reinterpret_cast<uintptr_t>(c.hrasconn)));
    }
    return status == ERROR_SUCCESS ? zvsys::kOk : zvsys::failure("ras list: " + errorText(status));
}

int dial(const std::string& entry, const std::string& number) {
    RASDIALPARAMSA params{};
    params.dwSize = sizeof params;
    std::strncpy(params.szEntryName, entry.c_str(), RAS_MaxEntryName);
    std::strncpy(params.szPhoneNumber, number.c_str(), RAS_MaxPhoneNumber);
    HRASCONN connection = nullptr;
    DWORD status = RasDialA(nullptr, nullptr, &params, 0, nullptr, &connection);
    if (status != ERROR_SUCCESS) return zvsys::failure("ras dial " + entry + ": " + errorText(status));
    std::printf("%s connected\t%lu\n", entry.c_str(), static_cast<unsigned long>(reinterpret_cast<uintptr_t>(connection)));
    return zvsys::kOk;
}

int hangUp(const std::string& entry) {
    DWORD status = 0;
    int found = 0;
    for (const RASCONNA& c : connections(status)) {
        if (strcasecmp(c.szEntryName, entry.c_str()) != 0) continue;
        ++found;
        DWORD result = RasHangUpA(c.hrasconn);
        if (result != ERROR_SUCCESS) return zvsys::failure("ras hangup " + entry + ": " + errorText(result));
        // As the programs do: the connection is gone once its handle is no longer known.
        RASCONNSTATUSA s{};
        s.dwSize = sizeof s;
        for (int i = 0; i < 600 && RasGetConnectStatusA(c.hrasconn, &s) != ERROR_INVALID_HANDLE; ++i) Sleep(100);
    }
    if (!found) return zvsys::failure("ras hangup: no connection of \"" + entry + "\"");
    std::printf("%s hung up\n", entry.c_str());
    return zvsys::kOk;
}

}  // namespace

int runRasCommand(const std::vector<std::string>& args) {
    std::vector<std::string> rest = args;
    bool missing = false;
    auto number = zvsys::takeOption(rest, "--number", missing);
    if (missing) return zvsys::usageError("--number needs a phone number");
    if (rest.empty()) return zvsys::usageError("ras needs list, dial ENTRY or hangup ENTRY");
    const std::string verb = rest[0];
    if (verb == "list" && rest.size() == 1) return list();
    if (verb == "dial" && rest.size() == 2) return dial(rest[1], number.value_or(""));
    if (verb == "hangup" && rest.size() == 2) return hangUp(rest[1]);
    return zvsys::usageError("ras needs list, dial ENTRY [--number N] or hangup ENTRY");
}
