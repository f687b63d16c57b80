#include "modem_bench.h"

#include <cstdio>

#include "win32_errors.h"
#include "zv/comm_port.h"

namespace mltest {

ModemBench::ModemBench() {
    zv::setClock(&clock_);
    clock_.onSleep = [this](uint64_t ms) {
        flush();
        timeline_.push_back("sleep " + std::to_string(ms));
    };
    zv::setCommPortOpener([this](int number, DWORD& error) -> std::shared_ptr<zv::CommPort> {
        flush();
        timeline_.push_back("open COM" + std::to_string(number));
        auto it = ports_.find(number);
        if (it == ports_.end()) {
            error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        return it->second;
    });
}

ModemBench::~ModemBench() {
    zv::setCommPortOpener(nullptr);
    zv::setClock(nullptr);
    for (auto& [number, port] : ports_) port->onWrite = nullptr;
}

std::shared_ptr<zv::FakeCommPort> ModemBench::addPort(int number) {
    auto& port = ports_[number];
    if (!port) {
        port = std::make_shared<zv::FakeCommPort>();
        flushed_[number] = 0;
    }
    return port;
}

std::shared_ptr<zv::FakeCommPort> ModemBench::addModem(int number, std::vector<ModemRule> rules, Handler custom) {
    auto port = addPort(number);
    port->onWrite = [rules = std::move(rules), custom](zv::FakeCommPort& p, const std::string& written) {
        if (custom && custom(p, written)) return;
        DWORD baud = p.dcb().BaudRate;
        for (const ModemRule& rule : rules) {
            bool wildcard = !rule.command.empty() && rule.command.back() == '*';
            bool matches = wildcard ? written.compare(0, rule.command.size() - 1, rule.command, 0,
                                                      rule.command.size() - 1) == 0
                                    : rule.command == written;
            if (!matches) continue;
            if (rule.onlyAtBaud && rule.onlyAtBaud != baud) continue;
            p.queueRead(rule.reply);
            return;
        }
    };
    return port;
}

void ModemBench::note(const std::string& entry) {
    flush();
    timeline_.push_back(entry);
}

void ModemBench::TimelineProgress::setPos(int position) {
    position_ = position;
    positions.push_back(position);
    bench_.note("progress " + std::to_string(position));
}

void ModemBench::TimelineStatus::showStatus(int stringId, const std::string& text) {
    ids.push_back(stringId);
    texts.push_back(text);
    bench_.note("status " + text);
}

void ModemBench::flush() {
    for (auto& [number, port] : ports_) {
        std::vector<std::string> events = port->events();
        for (size_t i = flushed_[number]; i < events.size(); ++i) timeline_.push_back(events[i]);
        flushed_[number] = events.size();
    }
}

std::vector<std::string> ModemBench::timeline() {
    flush();
    return timeline_;
}

std::vector<std::string> ModemBench::sequence() {
    std::vector<std::string> out;
    for (const std::string& entry : timeline()) {
        if (entry.rfind("read ", 0) == 0 || entry == "sleep 250") continue;
        out.push_back(printable(entry));
    }
    return out;
}

std::vector<std::string> ModemBench::writes() {
    std::vector<std::string> out;
    for (const std::string& entry : timeline())
        if (entry.rfind("write ", 0) == 0) out.push_back(entry.substr(6));
    return out;
}

std::string printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == 0) out += "\\0";
        else if (c < 0x20 || c > 0x7e) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else out += static_cast<char>(c);
    }
    return out;
}

}  // namespace mltest
