// An installation root for socket tests: its own link port (so tests run side by side) and
// helpers that play rasd's and the emulator's part of the link files (zv/link_endpoint.h).
#pragma once

#include <string>

#include "fake_endpoint.h"
#include "temp_root.h"
#include "process_runner.h"
#include "zv/link_endpoint.h"
#include "zv/atomic_file.h"
#include "zv/ras_service.h"
#include "zv/root.h"

#include <signal.h>
#include <unistd.h>

namespace zv::testing {

class LinkRoot {
public:
    explicit LinkRoot(double timeScale = 1.0, OsFlavour os = OsFlavour::Win2k) : root_(os, true, timeScale) {
        SystemConfig config = currentRoot().config();
        config.linkPort = freeUdpPort();
        std::string error;
        currentRoot().saveConfig(config, error);
    }
    uint16_t linkPort() const { return currentRoot().config().linkPort; }
    const TempRoot& root() const { return root_; }

    // The emulator publishes its endpoint for COMn.
    void publish(int com, uint16_t port) {
        std::string error;
        link::publishEndpoint(root_.dir(), com, {0x7f000001u, port}, error);
    }
    // rasd records a connection through COMn (this process stands for rasd).
    void record(int com, link::ConnectionState state, long pid = static_cast<long>(::getpid())) {
        link::ConnectionTable table;
        table.servicePid = pid;
        table.connections.push_back({7, state, com, "ZededarCDPD"});
        std::string error;
        writeFileAtomically(link::connectionsFile(root_.dir()), link::formatConnections(table), error);
    }
    void forget() {
        std::error_code ec;
        std::filesystem::remove(link::connectionsFile(root_.dir()), ec);
    }
    // Ends the root's dial-up service, if one runs, and waits until it is gone (on its own it
    // stays a while after its last connection).
    void stopDialUpService() const {
        std::string why;
        auto session = ras::connectToService(root_.dir(), false, why);
        if (!session || !session->send({"ping"})) return;
        auto pong = session->receive(5000);
        if (!pong || pong->size() < 2) return;
        const pid_t pid = static_cast<pid_t>(std::stol((*pong)[1]));
        ::kill(pid, SIGTERM);
        waitFor([&] { return ::kill(pid, 0) != 0; }, 20000);
    }

private:
    TempRoot root_;
};

}  // namespace zv::testing
