// rasd: the dial-up (remote access) service of an installation root.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "connections.h"
#include "service.h"
#include "zv/ras_service.h"
#include "zv/root.h"

namespace {

const char* kHelp = R"(usage: rasd [--root DIR] [--idle-exit SECONDS]

The dial-up (remote access) service of an installation root of the Zaverav suite. It owns the
root's dial-up connections: it dials an entry through the entry's modem (the COM port of the
installed modem the entry names), holds the port while the connection is up, and hangs up on
request, so that a connection outlives the program that dialled it. Programs reach it through
the RAS functions (RasDial, RasHangUp, RasGetConnectStatus, RasEnumConnections), which start it
when it is not running; `zvsys ras list|dial|hangup` drives it from outside.

It listens on <root>/run/rasd.sock (for the root's user only) and records its connections in
<root>/run/ras-connections, which routes the modem link's datagrams. One service runs per root;
a second one ends at once.

options:
  --root DIR            the installation root (default: $ZAVERAV_ROOT, else
                        $XDG_DATA_HOME/zaverav)
  --idle-exit SECONDS   end after this long without connections and sessions (default 20;
                        0: never)
  --help                this text

SIGTERM or SIGINT hangs up every connection and ends the service.
Exit status: 0 (also when another service already runs for the root), 1 failure, 2 bad usage.
)";

std::atomic<bool> stopRequested{false};

void onStop(int) { stopRequested = true; }

}  // namespace

int main(int argc, char** argv) {
    std::string rootDir;
    long idleExitSeconds = 20;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "rasd: %s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--root") {
            rootDir = value("--root");
        } else if (arg == "--idle-exit") {
            char* end = nullptr;
            const char* text = value("--idle-exit");
            idleExitSeconds = std::strtol(text, &end, 10);
            if (!*text || *end || idleExitSeconds < 0) {
                std::fprintf(stderr, "rasd: --idle-exit wants a number of seconds, not \"%s\"\n", text);
                return 2;
            }
        } else {
            std::fprintf(stderr, "rasd: unknown argument \"%s\"\n%s", arg.c_str(), kHelp);
            return 2;
        }
    }
    if (!rootDir.empty()) zv::useRoot(rootDir);
    const std::filesystem::path root = zv::Root::defaultDir();
    zv::Root probe(root);
    if (!probe.exists()) {
        std::fprintf(stderr, "rasd: %s is not an installation root (create it with zvsys init)\n", root.c_str());
        return 1;
    }

    struct sigaction action {};
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    zv::ras::ServiceListener listener;
    bool alreadyRunning = false;
    std::string why;
    if (!listener.open(root, alreadyRunning, why)) {
        std::fprintf(stderr, "rasd: %s\n", why.c_str());
        return alreadyRunning ? 0 : 1;
    }

    rasd::ConnectionTable table(root);
    rasd::Service service(table);
    const auto socketPath = zv::ras::serviceSocketPath(root);
    auto idleSince = std::chrono::steady_clock::now();
    while (!stopRequested) {
        if (auto session = listener.accept(250)) service.serve(std::move(session));
        table.reap();
        std::error_code ec;
        if (!std::filesystem::exists(socketPath, ec)) break;  // the root went away
        if (!table.empty() || service.openSessions() > 0) {
            idleSince = std::chrono::steady_clock::now();
        } else if (idleExitSeconds > 0 &&
                   std::chrono::steady_clock::now() - idleSince > std::chrono::seconds(idleExitSeconds)) {
            break;
        }
    }
    listener.close();
    table.shutdown();
    service.drain();
    return 0;
}
