// zvmodem set-nam | set-nei: writes the modem's NAM 1 or the active account's NEI as the wizard does.
#include <cstdio>

#include "console_sinks.h"
#include "modemlink/cdpd_commands.h"
#include "modemlink/csc_commands.h"
#include "modemlink/dotted_address.h"
#include "modemlink/reply_parsers.h"
#include "modemlink/register_commands.h"
#include "win32.h"
#include "zvmodem.h"

namespace zvmodem {

namespace {

constexpr DWORD kSettleAfterNamWriteMs = 500;   // the wizard's wait before closing

std::string dotted(const BYTE address[4]) {
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
           std::to_string(address[3]);
}

bool phoneAcceptable(const std::string& phone) {
    if (phone.empty() || phone.size() >= static_cast<size_t>(NamRecord::kPhoneSize)) return false;
    for (char c : phone)
        if (!(c >= '0' && c <= '9') && c != '-' && c != ' ') return false;
    return true;
}

}  // namespace

int runSetNam(std::vector<std::string> args, const CommonOptions& common) {
    bool missing = false;
    auto port = takeOption(args, "--port", missing);
    auto phone = takeOption(args, "--phone", missing);
    auto sid = takeOption(args, "--sid", missing);
    auto side = takeOption(args, "--side", missing);
    if (missing) return usageError("an option needs its value");
    int exitCode = kOk;
    if (!noneLeft(args, exitCode)) return exitCode;
    if (!port || !phone || !sid || !side) return usageError("set-nam needs --port, --phone, --sid and --side");
    auto name = portName(*port);
    if (!name) return usageError("--port wants COM1 to COM255, not \"" + *port + "\"");
    if (!phoneAcceptable(*phone)) return usageError("--phone wants up to 19 digits (hyphens and blanks allowed)");
    auto sidValue = integerIn(*sid, 0, 32767);
    if (!sidValue) return usageError("--sid wants a system ID from 0 to 32767");
    auto sideValue = integerIn(*side, 0, 4);
    if (!sideValue) return usageError("--side wants 0 (A Only) to 4 (Home Only)");

    NamRecord record;
    record.setPhone(1, normalisePhoneNumber(*phone).c_str());
    record.setSystemId(1, static_cast<int32_t>(*sidValue));
    record.setSide(1, static_cast<int32_t>(*sideValue));

    MdmAtCmd channel(ChannelBuild::Zurazed);
    if (!cscOpen(channel, name->c_str(), false)) {
        bool modeRefused = channel.isOpen();
        cscClose(channel);
        return failWithMessage(modeRefused ? mdm::kMsgCdpdModeRefused : mdm::kMsgCannotOpenPort, *name, common);
    }
    bool ok = writeNam(channel, record);
    setCdpdMode(channel);
    Sleep(kSettleAfterNamWriteMs);
    cscClose(channel);
    if (!ok) return failWith("the modem refused the NAM on " + *name, common);
    Report report;
    report.text("phone", record.phone(1));
    report.number("sid", record.systemId(1));
    report.number("side", record.side(1));
    report.print(common.json);
    return kOk;
}

int runSetNei(std::vector<std::string> args, const CommonOptions& common) {
    bool missing = false;
    auto port = takeOption(args, "--port", missing);
    auto nei = takeOption(args, "--nei", missing);
    auto side = takeOption(args, "--side", missing);
    bool ppp = takeFlag(args, "--ppp");
    if (missing) return usageError("an option needs its value");
    int exitCode = kOk;
    if (!noneLeft(args, exitCode)) return exitCode;
    if (!port || !nei || !side) return usageError("set-nei needs --port, --nei and --side");
    auto name = portName(*port);
    if (!name) return usageError("--port wants COM1 to COM255, not \"" + *port + "\"");
    BYTE address[4] = {};
    if (nei->empty() || !parseDottedAddress(nei->c_str(), address))
        return usageError("--nei wants an address A.B.C.D (A 1 to 224, D 1 to 254)");
    auto sideValue = integerIn(*side, 1, 4);
    if (!sideValue) return usageError("--side wants 1 (A Preferred) to 4 (B Only)");

    // As the wizard: read first, which tells the account in use, then write that account.
    ConsoleProgress progress(common.quiet);
    CdpdCommandGroup group;
    CdpdAccount account;
    int result = readNei(group, account, &progress, name->c_str(), false, ppp);
    if (result != 1) return failWithMessage(result, *name, common);
    if (!account.setNei(account.activeAccount, address))
        return failWith("the modem reports account " + std::to_string(account.activeAccount) + ", not 1 to 4", common);
    account.sidePreference = static_cast<uint16_t>(*sideValue);
    result = writeNei(group, account, name->c_str(), false, ppp);
    if (result != 1) return failWithMessage(result, *name, common);
    Report report;
    report.number("account", account.activeAccount);
    report.text("nei", dotted(address));
    report.number("side", account.sidePreference);
    report.print(common.json);
    return kOk;
}

}  // namespace zvmodem
