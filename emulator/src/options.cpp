#include "options.h"

#include "models.h"
#include "scenario.h"
#include "text_util.h"

namespace modemsim {

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name.rfind("--", 0) != 0) {
            error = "unexpected argument \"" + name + "\"";
            return false;
        }
        if (const size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = name + " needs a value";
            return false;
        }
        if (name == "--root") {
            options.root = *value;
        } else if (name == "--port") {
            const std::string upper = toUpper(*value);
            const auto number = upper.rfind("COM", 0) == 0 ? parseInteger(upper.substr(3), 1, 255) : std::nullopt;
            if (!number || upper[3] == '+' || upper[3] == '-') {
                error = "--port wants COM1 to COM255, not \"" + *value + "\"";
                return false;
            }
            options.portNumber = static_cast<int>(*number);
            options.port = "COM" + std::to_string(*number);
        } else if (name == "--model") {
            if (!findModel(*value)) {
                error = "unknown model \"" + *value + "\" (models: " + std::string(modelCodes()) + ")";
                return false;
            }
            options.model = *value;
        } else if (name == "--speeds") {
            options.speeds = parseSpeedList(*value);
            if (!options.speeds) {
                error = "--speeds wants standard speeds separated by commas, not \"" + *value + "\"";
                return false;
            }
        } else if (name == "--state") {
            options.statePath = *value;
        } else if (name == "--scenario") {
            options.scenarioPath = *value;
        } else if (name == "--transcript") {
            options.transcriptPath = *value;
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    if (options.help) return true;
    if (options.port.empty()) {
        error = "--port is required";
        return false;
    }
    return true;
}

std::string usageText() {
    return "usage: modemsim [--root DIR] --port COMn --model CODE [--speeds 9600,19200,38400]\n"
           "                [--state FILE] [--scenario FILE] [--transcript FILE]\n"
           "\n"
           "Simulates a Zaverav cellular modem on a pseudo-terminal and points <root>/dosdevices/comN\n"
           "at it, so the suite's programs find the modem on COMn. Prints \"ready COMn DEVICE\" once\n"
           "it listens and serves until SIGTERM or SIGINT, then removes the link.\n"
           "After a CDPD dial (CONNECT) it also answers the status protocol and echo requests on a\n"
           "UDP port of 127.0.0.1, named in <root>/run/link-comN until the call ends.\n"
           "\n"
           "  --root DIR         installation root; default $ZAVERAV_ROOT, else\n"
           "                     $XDG_DATA_HOME/zaverav (~/.local/share/zaverav). <root>/dosdevices\n"
           "                     must exist; time_scale in <root>/system.conf shortens every delay.\n"
           "  --port COMn        the port to appear on.\n"
           "  --model CODE       ZC40 ZC50 KT40 KT45 KT50 RV60 RV70 RV80 (may come from the scenario).\n"
           "  --speeds LIST      line speeds the modem answers at; default 9600,19200,38400.\n"
           "                     Bytes sent at any other speed are ignored.\n"
           "  --state FILE       the modem's stored settings (key = value); default\n"
           "                     <root>/modem-comN.state, created with the model's factory values.\n"
           "  --scenario FILE    faults and timings (see emulator/README.md).\n"
           "  --transcript FILE  records every byte received and sent, with times.\n";
}

}  // namespace modemsim
