// zvmodem: runs the shared modem layer's sequences from the command line (detect, read, write),
// with the wizard's build of the serial channel.
#include <cstdio>
#include <string>
#include <vector>

#include "zv/root.h"
#include "zvmodem.h"

namespace {

const char* kHelp = R"(usage: zvmodem [--root DIR] [--json] [--quiet] COMMAND [OPTIONS]

Runs the modem sequences of the Zaverav suite on a serial port of an installation root, as the
setup wizard runs them. The root is --root DIR (anywhere on the line), else $ZAVERAV_ROOT, else
$XDG_DATA_HOME/zaverav (~/.local/share/zaverav). Ports are the root's COM1 to COM255.

commands:
  detect --model CODE [--port COMn]
        find the model on COMn, or on COM1 to COM19 without --port; prints the port, the speed
        the modem now answers at (a modem found at 9600 or 38400 is switched to 19200) and
        whether it accepts PPP in CDPD mode
  esn --port COMn [--model CODE]        the electronic serial number
  nam --port COMn [--model CODE]        the ESN and NAM 1 (phone, system ID, side preference)
  rssi --port COMn [--model CODE]       signal (dBm), radio state, service indicator, channel
  nei --port COMn [--model CODE] [--ppp]
        the EID, the account in use, its NEI and the CDPD side preference (the read also sets
        the link protocol: PPP with --ppp, else SLIP)
  set-nam --port COMn --phone N --sid N --side N
        write NAM 1: phone number (up to 19 digits), system ID, side preference 0 A Only,
        1 B Only, 2 A Preferred, 3 B Preferred, 4 Home Only
  set-nei --port COMn --nei A.B.C.D --side N [--ppp]
        write the NEI of the account in use and the CDPD side preference 1 A Preferred,
        2 B Preferred, 3 A Only, 4 B Only

MODEL CODES: ZC40 ZC50 KT40 KT45 KT50 RV60 RV70 RV80. With --model, a read the model has no
service for is refused.

Output: key=value lines on standard output (one JSON object with --json); progress and status
lines on standard error (none with --quiet). A failure prints error=ID and message=TEXT (the
wizard's message) and the message on standard error.

Exit status:
  0  success
  1  the modem did not answer, refused a command, or the model was found on no port
  2  bad usage, or a command the model has no service for
  3  the port cannot be opened (absent, or held by another program)
  4  another model answers on the port
  5  the modem refuses CDPD mode
)";

}  // namespace

int main(int argc, char** argv) {
    using namespace zvmodem;
    std::vector<std::string> args(argv + 1, argv + argc);
    bool missing = false;
    auto root = takeOption(args, "--root", missing);
    if (missing) return usageError("--root needs a directory");
    if (root) zv::useRoot(*root);
    if (takeFlag(args, "--help") || takeFlag(args, "-h") || (!args.empty() && args.front() == "help")) {
        std::fputs(kHelp, stdout);
        return kOk;
    }
    CommonOptions common;
    common.json = takeFlag(args, "--json");
    common.quiet = takeFlag(args, "--quiet");
    if (args.empty()) {
        std::fputs(kHelp, stderr);
        return kUsage;
    }
    std::string command = args.front();
    args.erase(args.begin());
    if (command == "detect") return runDetect(args, common);
    if (command == "esn" || command == "nam" || command == "nei" || command == "rssi")
        return runRead(command, args, common);
    if (command == "set-nam") return runSetNam(args, common);
    if (command == "set-nei") return runSetNei(args, common);
    return usageError("unknown command \"" + command + "\"");
}
