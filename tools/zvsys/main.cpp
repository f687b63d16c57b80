// zvsys: sets up and inspects an emulated Windows installation of the suite.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli.h"
#include "ras_commands.h"
#include "zv/root.h"

#if __has_include("modem_commands.h")
#include "modem_commands.h"
#define ZVSYS_HAS_MODEM_COMMANDS 1
#endif

namespace {

const char* kHelp = R"(usage: zvsys [--root DIR] COMMAND [ARGS]

Sets up and inspects an emulated Windows installation (an installation root) of the Zaverav suite.
The root is --root DIR (before or after the command), else $ZAVERAV_ROOT, else
$XDG_DATA_HOME/zaverav (~/.local/share/zaverav).

commands:
  init --os FLAVOUR [--no-admin] [--time-scale F] [--user NAME]
                          create a fresh installation; FLAVOUR is win95, win98, winme, nt4,
                          win2k or winxp
  reg export [KEY]        print the registry (or the key KEY and its subkeys) as REGEDIT4 text
  reg import FILE         apply a REGEDIT4 file ("-" for standard input) to the registry
  reg query KEY [VALUE]   print a key's values, or one value
  port map COMn DEVICE    point COMn at a serial device (a tty or a pseudo-terminal)
  port unmap COMn         remove the mapping of COMn
  reboot [--no-run-once]  restart: close every program of the root, then run the RunOnce commands
  wait [--timeout S]      wait until no program of the root is running (restarts included)
  info                    flavour, directories, ports, settings and running programs
  modem add --inf FILE --model NAME --port COMn
                          install a modem as the NT 4 / 2000 modem installer does
  modem list              list the installed modems
  ras list                the dial-up connections that are up
  ras dial ENTRY          dial a dial-up entry through the dial-up service
  ras hangup ENTRY        hang up a connection

KEY is HKEY_LOCAL_MACHINE\..., HKEY_CURRENT_USER\... (or HKLM\..., HKCU\...).
Exit status: 0 success, 1 failure, 2 bad usage.
)";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool missing = false;
    auto root = zvsys::takeOption(args, "--root", missing);
    if (missing) return zvsys::usageError("--root needs a directory");
    if (args.empty() || zvsys::takeFlag(args, "--help") || zvsys::takeFlag(args, "-h")) {
        std::fputs(kHelp, args.empty() && !root ? stderr : stdout);
        return args.empty() && !root ? zvsys::kUsage : zvsys::kOk;
    }
    if (root) zv::useRoot(*root);
    std::string command = args.front();
    args.erase(args.begin());
    if (command == "init") return zvsys::runInit(args);
    if (command == "help") {
        std::fputs(kHelp, stdout);
        return zvsys::kOk;
    }
    if (!zvsys::requireRoot()) return zvsys::kFailed;
    if (command == "reg") return zvsys::runReg(args);
    if (command == "port") return zvsys::runPort(args);
    if (command == "reboot") return zvsys::runReboot(args);
    if (command == "wait") return zvsys::runWait(args);
    if (command == "info") return zvsys::runInfo(args);
    if (command == "ras") return runRasCommand(args);
#ifdef ZVSYS_HAS_MODEM_COMMANDS
    if (command == "modem") return runModemCommand(args);
#endif
    return zvsys::usageError("unknown command '" + command + "'");
}
