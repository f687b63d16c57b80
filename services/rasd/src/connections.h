// The service's connections: each one dials, holds and hangs up its port on a thread of its own;
// the table answers the sessions' requests and keeps <root>/run/ras-connections current (the
// link routing of every program reads it, zv/link_endpoint.h).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dial_target.h"
#include "win32.h"
#include "zv/link_endpoint.h"

namespace rasd {

// Where a dial's notices go (the session of the program that dialled).
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void event(uint32_t handle, RASCONNSTATE state, DWORD error) = 0;
    // The connection is gone; no more notices.
    virtual void closed(uint32_t handle) = 0;
};

struct ConnectionInfo {
    uint32_t handle = 0;
    std::string entry;
    RASCONNSTATE state = RASCS_OpenPort;
    DWORD error = 0;
    std::string deviceType;
    std::string deviceName;
    int comNumber = 0;
};

class ConnectionTable {
public:
    // failedLifetimeMs: how long (program time) a failed or lost connection stays queryable
    // without being hung up.
    ConnectionTable(std::filesystem::path root, uint64_t failedLifetimeMs = 60000);
    ~ConnectionTable();

    // Finds the entry, opens its modem's port and starts dialling. 0 with the handle (`accepted` is
    // called with it before the first notice goes to `sink`), or the RAS error: those of
    // findDialTarget, ERROR_PORT_ALREADY_OPEN (another program holds the port),
    // ERROR_PORT_NOT_AVAILABLE (the port cannot be opened).
    DWORD dial(const std::string& entry, const std::string& phoneNumber, std::shared_ptr<EventSink> sink,
               const std::function<void(uint32_t handle)>& accepted, uint32_t& handle);
    // ERROR_INVALID_HANDLE for an unknown handle. A failed connection goes at once; a live one is
    // hung up on its thread and goes when its port is released.
    DWORD hangUp(uint32_t handle);
    std::optional<ConnectionInfo> status(uint32_t handle);
    // Connections being dialled or up, oldest first.
    std::vector<ConnectionInfo> list();
    bool empty();
    // Drops failed connections older than the lifetime.
    void reap();
    // Hangs up every connection and waits until all ports are released.
    void shutdown();

private:
    struct Connection;
    void run(std::shared_ptr<Connection> connection);
    void notify(const std::shared_ptr<Connection>& connection, RASCONNSTATE state, DWORD error);
    void remove(const std::shared_ptr<Connection>& connection);
    void publishLocked();
    uint32_t nextHandle();

    std::filesystem::path root_;
    uint64_t failedLifetimeMs_;
    std::mutex mutex_;
    std::condition_variable threadsDone_;
    int runningThreads_ = 0;
    uint32_t lastHandle_;
    std::vector<std::shared_ptr<Connection>> connections_;
};

}  // namespace rasd
