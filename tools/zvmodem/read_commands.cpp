// zvmodem esn | nam | rssi | nei: reads from the modem as the wizard does.
#include <cstdio>

#include "console_sinks.h"
#include "modemlink/cdpd_commands.h"
#include "modemlink/csc_commands.h"
#include "modemlink/register_commands.h"
#include "zvmodem.h"

namespace zvmodem {

namespace {

struct ReadOptions {
    std::string port;
    std::optional<MODEM_TYPE> model;
    bool ppp = false;
};

bool parseReadOptions(std::vector<std::string>& args, bool allowPpp, ReadOptions& out, int& exitCode) {
    bool missing = false;
    auto port = takeOption(args, "--port", missing);
    auto model = takeOption(args, "--model", missing);
    if (allowPpp) out.ppp = takeFlag(args, "--ppp");
    if (missing) {
        exitCode = usageError("an option needs its value");
        return false;
    }
    if (!noneLeft(args, exitCode)) return false;
    if (!port) {
        exitCode = usageError("--port COMn is required");
        return false;
    }
    auto name = portName(*port);
    if (!name) {
        exitCode = usageError("--port wants COM1 to COM255, not \"" + *port + "\"");
        return false;
    }
    out.port = *name;
    if (model) {
        out.model = modelCode(*model);
        if (!out.model) {
            exitCode = usageError("unknown model \"" + *model + "\"");
            return false;
        }
    }
    return true;
}

std::string dotted(const BYTE address[4]) {
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
           std::to_string(address[3]);
}

// Opens the circuit-switched channel as the wizard does (19200, CDPD mode); a failure is reported.
bool openCsc(MdmAtCmd& channel, const std::string& port, const CommonOptions& common, int& exitCode) {
    if (cscOpen(channel, port.c_str(), false)) return true;
    // cscOpen leaves the port open when only the mode switch failed.
    bool modeRefused = channel.isOpen();
    cscClose(channel);
    exitCode = failWithMessage(modeRefused ? mdm::kMsgCdpdModeRefused : mdm::kMsgCannotOpenPort, port, common);
    return false;
}

// Leaves the modem in CDPD mode and closes the port, as every circuit-switched sequence ends.
void closeCsc(MdmAtCmd& channel) {
    setCdpdMode(channel);
    cscClose(channel);
}

int readEsnCommand(const ReadOptions& options, const CommonOptions& common) {
    MdmAtCmd channel(ChannelBuild::Zurazed);
    int exitCode = kOk;
    if (!openCsc(channel, options.port, common, exitCode)) return exitCode;
    NamRecord record;
    bool ok = readEsn(channel, record);
    closeCsc(channel);
    if (!ok) return failWith("the modem did not answer the ESN read on " + options.port, common);
    Report report;
    report.text("esn", record.esn);
    report.print(common.json);
    return kOk;
}

int readNamCommand(const ReadOptions& options, const CommonOptions& common) {
    MdmAtCmd channel(ChannelBuild::Zurazed);
    int exitCode = kOk;
    if (!openCsc(channel, options.port, common, exitCode)) return exitCode;
    ConsoleProgress progress(common.quiet);
    NamRecord record;
    bool ok = readNam(channel, record, &progress);
    closeCsc(channel);
    if (!ok) return failWith("the modem did not answer the NAM read on " + options.port, common);
    Report report;
    report.text("esn", record.esn);
    report.text("phone", record.phone(1));
    report.number("sid", record.systemId(1));
    report.number("side", record.side(1));
    report.print(common.json);
    return kOk;
}

int readRssiCommand(const ReadOptions& options, const CommonOptions& common) {
    MdmAtCmd channel(ChannelBuild::Zurazed);
    int exitCode = kOk;
    if (!openCsc(channel, options.port, common, exitCode)) return exitCode;
    int signal = 0, state = 0, service = 0, channelNumber = 0;
    bool ok = setCscMode(channel) && readRssi(channel, signal, state, service, channelNumber);
    closeCsc(channel);
    if (!ok) return failWith("the modem did not answer the signal read on " + options.port, common);
    Report report;
    report.number("rssi_dbm", signal);
    report.number("state", state);
    report.number("service", service);
    report.number("channel", channelNumber);
    report.print(common.json);
    return kOk;
}

int readNeiCommand(const ReadOptions& options, const CommonOptions& common) {
    ConsoleProgress progress(common.quiet);
    CdpdCommandGroup group;
    CdpdAccount account;
    int result = readNei(group, account, &progress, options.port.c_str(), false, options.ppp);
    if (result != 1) return failWithMessage(result, options.port, common);
    BYTE nei[4] = {};
    account.getNei(account.activeAccount, nei);
    Report report;
    report.text("eid", account.eid);
    report.number("account", account.activeAccount);
    report.text("nei", dotted(nei));
    report.number("side", account.sidePreference);
    report.print(common.json);
    return kOk;
}

}  // namespace

int runRead(const std::string& what, std::vector<std::string> args, const CommonOptions& common) {
    ReadOptions options;
    int exitCode = kOk;
    if (!parseReadOptions(args, what == "nei", options, exitCode)) return exitCode;
    bool csc = what != "nei";
    if (options.model && csc && !hasCircuitSwitchedService(*options.model))
        return usageError(std::string(registryCodeOf(*options.model)) + " has no circuit-switched service");
    if (options.model && !csc && !hasCdpdService(*options.model))
        return usageError(std::string(registryCodeOf(*options.model)) + " has no CDPD service");
    if (what == "esn") return readEsnCommand(options, common);
    if (what == "nam") return readNamCommand(options, common);
    if (what == "rssi") return readRssiCommand(options, common);
    return readNeiCommand(options, common);
}

}  // namespace zvmodem
