#include "connections.h"

#include <algorithm>
#include <ctime>
#include <thread>

#include "modem_dialler.h"
#include "zv/atomic_file.h"
#include "zv/clock.h"
#include "zv/debug_trace.h"

namespace rasd {

namespace link = zv::link;

struct ConnectionTable::Connection {
    uint32_t handle = 0;
    DialTarget target;
    HANDLE port = INVALID_HANDLE_VALUE;
    std::shared_ptr<EventSink> sink;
    std::atomic<bool> hangUpRequested{false};
    // Guarded by the table's mutex.
    link::ConnectionState phase = link::ConnectionState::Dialling;
    RASCONNSTATE state = RASCS_OpenPort;
    DWORD error = 0;
    uint64_t failedAtMs = 0;
};

ConnectionTable::ConnectionTable(std::filesystem::path root, uint64_t failedLifetimeMs)
    : root_(std::move(root)),
      failedLifetimeMs_(failedLifetimeMs),
      // Handles differ from those of an earlier service of the root that a program may still hold.
      lastHandle_(static_cast<uint32_t>((static_cast<uint64_t>(std::time(nullptr)) << 10) & 0x7fffffffu)) {}

ConnectionTable::~ConnectionTable() { shutdown(); }

uint32_t ConnectionTable::nextHandle() {
    do {
        lastHandle_ = (lastHandle_ + 1) & 0x7fffffffu;
    } while (lastHandle_ == 0);
    return lastHandle_;
}

void ConnectionTable::publishLocked() {
    link::ConnectionTable table;
    table.servicePid = static_cast<long>(GetCurrentProcessId());
    for (const auto& c : connections_)
        table.connections.push_back({c->handle, c->phase, c->target.comNumber, c->target.entry});
    std::string error;
    if (!zv::writeFileAtomically(link::connectionsFile(root_), link::formatConnections(table), error))
        zv::debugTrace("dial-up service: " + error);
}

DWORD ConnectionTable::dial(const std::string& entry, const std::string& phoneNumber, std::shared_ptr<EventSink> sink,
                            const std::function<void(uint32_t)>& accepted, uint32_t& handle) {
    DialTarget target;
    if (DWORD status = findDialTarget(entry, phoneNumber, target); status != ERROR_SUCCESS) return status;
    const std::string portName = "COM" + std::to_string(target.comNumber);
    HANDLE port = CreateFileA(portName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        DWORD why = GetLastError();
        zv::debugTrace("dial-up: " + portName + " of \"" + entry + "\" cannot be opened (error " +
                       std::to_string(why) + ")");
        return why == ERROR_ACCESS_DENIED || why == ERROR_SHARING_VIOLATION ? ERROR_PORT_ALREADY_OPEN
                                                                             : ERROR_PORT_NOT_AVAILABLE;
    }
    auto connection = std::make_shared<Connection>();
    connection->target = target;
    connection->port = port;
    connection->sink = std::move(sink);
    {
        std::lock_guard lock(mutex_);
        connection->handle = nextHandle();
        connections_.push_back(connection);
        ++runningThreads_;
        publishLocked();
    }
    handle = connection->handle;
    if (accepted) accepted(handle);
    std::thread([this, connection] { run(connection); }).detach();
    return ERROR_SUCCESS;
}

void ConnectionTable::notify(const std::shared_ptr<Connection>& connection, RASCONNSTATE state, DWORD error) {
    {
        std::lock_guard lock(mutex_);
        connection->state = state;
        connection->error = error;
    }
    if (connection->sink) connection->sink->event(connection->handle, state, error);
}

void ConnectionTable::remove(const std::shared_ptr<Connection>& connection) {
    {
        std::lock_guard lock(mutex_);
        connections_.erase(std::remove(connections_.begin(), connections_.end(), connection), connections_.end());
        publishLocked();
    }
    if (connection->sink) connection->sink->closed(connection->handle);
}

void ConnectionTable::run(std::shared_ptr<Connection> connection) {
    notify(connection, RASCS_OpenPort, 0);
    notify(connection, RASCS_PortOpened, 0);
    ModemDialler dialler(connection->port);
    const DialTarget& target = connection->target;
    DWORD error = dialler.dial(target.phoneNumber, target.speed,
                               [&](RASCONNSTATE state) { notify(connection, state, 0); },
                               connection->hangUpRequested);
    const bool connected = error == ERROR_SUCCESS;
    if (connected) {
        {
            std::lock_guard lock(mutex_);
            if (connection->phase == link::ConnectionState::Dialling) connection->phase = link::ConnectionState::Connected;
            publishLocked();
        }
        notify(connection, RASCS_Connected, 0);
        error = dialler.hold(connection->hangUpRequested);
    }
    const bool userEnded = error == ERROR_USER_DISCONNECTION;
    if (!userEnded) {
        // Tell the program at once; the port is released below.
        RASCONNSTATE state = connected ? RASCS_Disconnected : dialler.lastState();
        {
            std::lock_guard lock(mutex_);
            connection->phase = link::ConnectionState::Closing;
            publishLocked();
        }
        notify(connection, state, error);
    }
    // The modem may still be off the hook: after a call, a dial without a result, a cancelled dial.
    const bool portLost = error == ERROR_PORT_DISCONNECTED || error == ERROR_PORT_NOT_AVAILABLE;
    if (!portLost && (connected || error == ERROR_NO_ANSWER || userEnded)) dialler.hangUp();
    CloseHandle(connection->port);
    if (userEnded || connection->hangUpRequested.load()) {
        remove(connection);
    } else {
        std::lock_guard lock(mutex_);
        connection->phase = link::ConnectionState::Failed;
        connection->failedAtMs = zv::clock().nowMs();
        publishLocked();
    }
    // Notified under the lock: once it is released this thread no longer touches the table.
    std::lock_guard lock(mutex_);
    --runningThreads_;
    threadsDone_.notify_all();
}

DWORD ConnectionTable::hangUp(uint32_t handle) {
    std::shared_ptr<Connection> gone;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(connections_.begin(), connections_.end(),
                               [&](const auto& c) { return c->handle == handle; });
        if (it == connections_.end()) return ERROR_INVALID_HANDLE;
        if ((*it)->phase == link::ConnectionState::Failed) {
            gone = *it;
            connections_.erase(it);
        } else {
            (*it)->hangUpRequested = true;
            (*it)->phase = link::ConnectionState::Closing;
        }
        publishLocked();
    }
    if (gone && gone->sink) gone->sink->closed(handle);
    return ERROR_SUCCESS;
}

std::optional<ConnectionInfo> ConnectionTable::status(uint32_t handle) {
    std::lock_guard lock(mutex_);
    for (const auto& c : connections_) {
        if (c->handle != handle) continue;
        ConnectionInfo info{c->handle, c->target.entry, c->state, c->error, c->target.deviceType,
                            c->target.deviceName, c->target.comNumber};
        if (c->phase == link::ConnectionState::Closing && c->hangUpRequested) info.state = RASCS_Disconnected;
        return info;
    }
    return std::nullopt;
}

std::vector<ConnectionInfo> ConnectionTable::list() {
    std::lock_guard lock(mutex_);
    std::vector<ConnectionInfo> out;
    for (const auto& c : connections_) {
        if (c->phase != link::ConnectionState::Dialling && c->phase != link::ConnectionState::Connected) continue;
        out.push_back({c->handle, c->target.entry, c->state, c->error, c->target.deviceType, c->target.deviceName,
                       c->target.comNumber});
    }
    return out;
}

bool ConnectionTable::empty() {
    std::lock_guard lock(mutex_);
    return connections_.empty();
}

void ConnectionTable::reap() {
    std::vector<std::shared_ptr<Connection>> gone;
    {
        std::lock_guard lock(mutex_);
        const uint64_t now = zv::clock().nowMs();
        for (auto it = connections_.begin(); it != connections_.end();) {
            if ((*it)->phase == link::ConnectionState::Failed && now - (*it)->failedAtMs >= failedLifetimeMs_) {
                gone.push_back(*it);
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
        if (!gone.empty()) publishLocked();
    }
    for (const auto& c : gone)
        if (c->sink) c->sink->closed(c->handle);
}

void ConnectionTable::shutdown() {
    std::unique_lock lock(mutex_);
    for (const auto& c : connections_) {
        c->hangUpRequested = true;
        if (c->phase != link::ConnectionState::Failed) c->phase = link::ConnectionState::Closing;
    }
    threadsDone_.wait(lock, [this] { return runningThreads_ == 0; });
    auto remaining = std::move(connections_);
    connections_.clear();
    lock.unlock();
    for (const auto& c : remaining)
        if (c->sink) c->sink->closed(c->handle);
    std::error_code ec;
    std::filesystem::remove(link::connectionsFile(root_), ec);
}

}  // namespace rasd
