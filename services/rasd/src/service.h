// The dial-up service's sessions: each accepted session is served on a thread of its own, with the
// requests of zv/ras_service.h answered from the connection table.
#pragma once

#include <atomic>
#include <memory>

#include "connections.h"
#include "zv/ras_service.h"

namespace rasd {

class Service {
public:
    explicit Service(ConnectionTable& table) : table_(table) {}
    ~Service();

    // Serves one session on a new thread.
    void serve(std::unique_ptr<zv::ras::MessageChannel> session);
    // Sessions still open (a dial's session stays open while its connection lives).
    int openSessions() const { return openSessions_.load(); }
    // Waits for every session to end (after the table has been shut down).
    void drain();

private:
    void handle(const std::shared_ptr<zv::ras::MessageChannel>& session);

    ConnectionTable& table_;
    std::atomic<int> openSessions_{0};
};

}  // namespace rasd
