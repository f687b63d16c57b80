// zvmodem detect: finds the model on one port or on COM1 to COM19.
#include <cstdio>

#include "console_sinks.h"
#include "modemlink/modem_detection.h"
#include "zvmodem.h"

namespace zvmodem {

int runDetect(std::vector<std::string> args, const CommonOptions& common) {
    bool missing = false;
    auto model = takeOption(args, "--model", missing);
    auto port = takeOption(args, "--port", missing);
    if (missing) return usageError("an option needs its value");
    int exitCode = kOk;
    if (!noneLeft(args, exitCode)) return exitCode;
    if (!model) return usageError("detect needs --model CODE");
    auto type = modelCode(*model);
    if (!type) return usageError("unknown model \"" + *model + "\"");
    std::optional<std::string> name;
    if (port) {
        name = portName(*port);
        if (!name) return usageError("--port wants COM1 to COM255, not \"" + *port + "\"");
    }

    ConsoleProgress progress(common.quiet);
    ConsoleStatus status(common.quiet);
    CdpdCommandGroup group;
    DWORD switchedTo = 0;
    BYTE ppp = 0;
    char found[mdm::kPortNameSize] = {};
    int result;
    if (name) {
        result = checkModemOnPort(group, &progress, &status, name->c_str(), *type, switchedTo, ppp, false);
    } else {
        result = autoDetectModem(group, &progress, &status, found, sizeof found, *type, switchedTo, ppp);
        name = found;
    }
    if (result != 1) return failWithMessage(result, *name, common);

    Report report;
    report.text("port", *name);
    report.text("model", registryCodeOf(*type));
    report.number("speed", static_cast<long>(group.baudRate));
    report.boolean("speed_switched", switchedTo == mdm::kBaud19200);
    // KT45 has no CDPD mode: detection does not ask it about PPP.
    if (*type == MODEM_KT45)
        report.text("ppp", "unknown");
    else
        report.boolean("ppp", ppp != 0);
    report.print(common.json);
    return kOk;
}

}  // namespace zvmodem
