// RasDialA, RasHangUpA, RasGetConnectStatusA and RasEnumConnectionsA: requests to the root's
// dial-up service (zv/ras_service.h), which owns the connections.
#include <cstring>
#include <string>

#include "ras_client_notifier.h"
#include "ras_client_session.h"
#include "win32_errors.h"
#include "win32_ras.h"

namespace {

using zv::ras::Message;
using zv::ras::numberField;

constexpr DWORD kWindowNotifier = 0xffffffffu;

HRASCONN toHandle(unsigned long value) { return reinterpret_cast<HRASCONN>(static_cast<uintptr_t>(value)); }
std::string handleText(HRASCONN connection) { return std::to_string(reinterpret_cast<uintptr_t>(connection)); }

template <size_t N>
std::string fieldText(const CHAR (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

template <size_t N>
void copyField(CHAR (&field)[N], const std::string& text) {
    size_t n = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

bool isAnswer(const Message& m, const char* word) { return !m.empty() && m[0] == word; }

// Waits for the end of a dial made without a notifier.
DWORD waitForDial(zv::ras::MessageChannel& session, HRASCONN connection) {
    while (auto message = session.receive()) {
        if (isAnswer(*message, "closed")) return ERROR_DISCONNECTION;
        if (!isAnswer(*message, "event")) continue;
        DWORD state = static_cast<DWORD>(numberField(*message, 2));
        DWORD error = static_cast<DWORD>(numberField(*message, 3));
        if (error != 0) {
            zv::ras::ask({"hangup", handleText(connection)}, false);
            return error;
        }
        if (state == RASCS_Connected) return ERROR_SUCCESS;
    }
    return ERROR_DISCONNECTION;
}

}  // namespace

DWORD APIENTRY RasDialA(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA params, DWORD notifierType, LPVOID notifier,
                        LPHRASCONN connection) {
    if (!params || !connection) return ERROR_INVALID_PARAMETER;
    *connection = nullptr;
    if (params->dwSize != sizeof(RASDIALPARAMSA)) return ERROR_INVALID_SIZE;
    if (notifier && notifierType != 0 && notifierType != kWindowNotifier) return ERROR_INVALID_PARAMETER;
    auto session = zv::ras::openSession(true);
    if (!session) return ERROR_RASMAN_CANNOT_INITIALIZE;
    if (!session->send({"dial", fieldText(params->szEntryName), fieldText(params->szPhoneNumber)}))
        return ERROR_RASMAN_CANNOT_INITIALIZE;
    auto answer = session->receive();
    if (!answer) return ERROR_RASMAN_CANNOT_INITIALIZE;
    if (isAnswer(*answer, "error")) return static_cast<DWORD>(numberField(*answer, 1));
    if (!isAnswer(*answer, "ok")) return ERROR_RASMAN_CANNOT_INITIALIZE;
    HRASCONN handle = toHandle(numberField(*answer, 1));
    if (!notifier) {
        DWORD result = waitForDial(*session, handle);
        if (result == ERROR_SUCCESS) *connection = handle;
        return result;
    }
    *connection = handle;
    zv::ras::startNotifier(std::move(session),
                           notifierType == 0 ? zv::ras::NotifierKind::Function : zv::ras::NotifierKind::Window,
                           notifier);
    return ERROR_SUCCESS;
}

DWORD APIENTRY RasHangUpA(HRASCONN connection) {
    if (!connection) return ERROR_INVALID_HANDLE;
    auto answer = zv::ras::ask({"hangup", handleText(connection)}, false);
    if (!answer) return ERROR_INVALID_HANDLE;  // no service: no connection either
    if (isAnswer(*answer, "error")) return static_cast<DWORD>(numberField(*answer, 1));
    return ERROR_SUCCESS;
}

DWORD APIENTRY RasGetConnectStatusA(HRASCONN connection, LPRASCONNSTATUSA status) {
    if (!status) return ERROR_INVALID_PARAMETER;
    if (status->dwSize != sizeof(RASCONNSTATUSA)) return ERROR_INVALID_SIZE;
    if (!connection) return ERROR_INVALID_HANDLE;
    auto answer = zv::ras::ask({"status", handleText(connection)}, false);
    if (!answer) return ERROR_INVALID_HANDLE;
    if (isAnswer(*answer, "error")) return static_cast<DWORD>(numberField(*answer, 1));
    if (!isAnswer(*answer, "status") || answer->size() < 5) return ERROR_INVALID_HANDLE;
    status->rasconnstate = static_cast<RASCONNSTATE>(numberField(*answer, 1));
    status->dwError = static_cast<DWORD>(numberField(*answer, 2));
    copyField(status->szDeviceType, (*answer)[3]);
    copyField(status->szDeviceName, (*answer)[4]);
    return ERROR_SUCCESS;
}

DWORD APIENTRY RasEnumConnectionsA(LPRASCONNA connections, LPDWORD bufferSize, LPDWORD count) {
    if (!bufferSize || !count) return ERROR_INVALID_PARAMETER;
    if (connections && connections->dwSize != sizeof(RASCONNA)) return ERROR_INVALID_SIZE;
    if (!connections && *bufferSize != 0) return ERROR_INVALID_PARAMETER;
    std::vector<Message> listed;
    if (auto session = zv::ras::openSession(false); session && session->send({"list"})) {
        while (auto message = session->receive()) {
            if (isAnswer(*message, "end")) break;
            if (isAnswer(*message, "conn") && message->size() >= 8) listed.push_back(*message);
        }
    }
    DWORD needed = static_cast<DWORD>(listed.size() * sizeof(RASCONNA));
    if (*bufferSize < needed) {
        *bufferSize = needed;
        *count = static_cast<DWORD>(listed.size());
        return ERROR_BUFFER_TOO_SMALL;
    }
    for (size_t i = 0; i < listed.size(); ++i) {
        RASCONNA& c = connections[i];
        std::memset(&c, 0, sizeof c);
        c.dwSize = sizeof(RASCONNA);
        c.hrasconn = toHandle(numberField(listed[i], 1));
        copyField(c.szEntryName, listed[i][2]);
        copyField(c.szDeviceType, listed[i][5]);
        copyField(c.szDeviceName, listed[i][6]);
    }
    *bufferSize = needed;
    *count = static_cast<DWORD>(listed.size());
    return ERROR_SUCCESS;
}
