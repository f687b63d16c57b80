// modemsim: a simulated Zaverav modem on a pseudo-terminal. Wiring only; see modem.h.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "client_watch.h"
#include "endpoint_file.h"
#include "modem.h"
#include "options.h"
#include "port_link.h"
#include "pty_port.h"
#include "root_config.h"
#include "server_loop.h"
#include "status_service.h"
#include "state_file.h"
#include "transcript.h"
#include "udp_transport.h"

namespace {

int gStopPipe[2] = {-1, -1};

void onStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gStopPipe[1], &byte, 1);
}

bool installSignals() {
    if (::pipe2(gStopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    return true;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "modemsim: %s\n", message.c_str());
    return 2;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace modemsim;
    Options options;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "modemsim: %s\n%s", error.c_str(), usageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }

    const std::string root =
        resolveRoot(options.root, std::getenv("ZAVERAV_ROOT"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    const std::string dosdevices = root + "/dosdevices";
    if (!isDirectory(dosdevices))
        return fail(dosdevices + " does not exist: not an installation root (create it with zvsys init)");

    ModemConfig config;
    if (!readTimeScale(root + "/system.conf", config.timeScale, error)) return fail(error);
    if (options.scenarioPath && !loadScenarioFile(*options.scenarioPath, config.scenario, error)) return fail(error);
    const std::string modelCode = options.model.value_or(config.scenario.model.value_or(""));
    config.model = findModel(modelCode);
    if (!config.model) return fail(modelCode.empty() ? "--model is required" : "unknown model \"" + modelCode + "\"");
    config.speeds = options.speeds.value_or(
        config.scenario.speeds.empty() ? defaultSpeeds(*config.model) : config.scenario.speeds);

    const std::string statePath =
        options.statePath.value_or(root + "/modem-com" + std::to_string(options.portNumber) + ".state");
    ModemSettings settings = factorySettings(*config.model);
    bool stateExists = false;
    if (!loadSettingsFile(statePath, settings, stateExists, error)) return fail(error);
    if (settings.model != config.model->code)
        std::fprintf(stderr, "modemsim: note: %s was made for model %s\n", statePath.c_str(), settings.model.c_str());
    if (!stateExists && !saveSettingsFile(statePath, settings, error)) return fail(error);

    std::unique_ptr<FileTranscript> transcript;
    if (options.transcriptPath) {
        std::FILE* file = std::fopen(options.transcriptPath->c_str(), "w");
        if (!file) return fail(*options.transcriptPath + ": cannot write the transcript");
        transcript = std::make_unique<FileTranscript>(file);
        transcript->comment("modemsim transcript: " + options.port + ", model " + std::string(config.model->code) +
                            "; lines: SECONDS KIND SPEED \"BYTES\"");
    }

    if (!installSignals()) return fail("cannot set up signal handling");
    auto port = PtyPort::create(error);
    if (!port) return fail(error);
    ClientWatch watch;
    // With the watch, the port counts as closed until the computer opens it.
    config.portOpenAtStart = !watch.start(port->slavePath());

    const SteadyClock clock;
    StateFileStore store(statePath);
    Modem modem(config, settings, *port, clock.now());
    modem.setStore(&store);
    modem.setTranscript(transcript.get());

    // The link side: answers on UDP while a CDPD call is up. A notice left by an earlier run
    // for this port is stale: this modem is the one on the port now.
    UdpTransport transport;
    EndpointFile endpoint(root, options.portNumber);
    endpoint.withdraw();
    StatusService service(modem, config.scenario, config.timeScale, transport, endpoint);
    service.setTranscript(transcript.get());
    modem.setCallHook(&service);

    std::string linkName = "com" + std::to_string(options.portNumber);
    PortLink link;
    if (!link.create(dosdevices + "/" + linkName, port->slavePath(), error)) return fail(error);

    std::printf("ready %s %s\n", options.port.c_str(), port->slavePath().c_str());
    std::fflush(stdout);
    if (transcript) transcript->note(clock.now(), "ready " + options.port + " " + port->slavePath());

    runServer(modem, *port, watch, LinkSide{service, transport}, gStopPipe[0], clock);
    service.shutDown(clock.now());
    if (transcript) transcript->note(clock.now(), "stopped");
    return 0;
}
