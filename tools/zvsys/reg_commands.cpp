// zvsys reg export|import|query
#include <cstdio>
#include <iostream>
#include <iterator>

#include "cli.h"
#include "win32_errors.h"
#include "win32_registry.h"
#include "zv/atomic_file.h"
#include "zv/hive.h"
#include "zv/hive_store.h"

namespace zvsys {
namespace {

const zv::HiveId kHives[] = {zv::HiveId::Machine, zv::HiveId::User};

int hiveFailure(zv::HiveId id, LONG status) {
    std::string problem = zv::hiveProblem(id);
    if (!problem.empty()) return failure("corrupt registry hive: " + problem);
    return failure(std::string("cannot read ") + zv::hiveRootName(id) + " (error " + std::to_string(status) + ")");
}

// The sections of a hive's text, without its "REGEDIT4" header.
std::string sections(const std::string& text) {
    size_t start = text.find("\n\n");
    return start == std::string::npos ? "" : text.substr(start + 2);
}

int exportKeys(const std::vector<std::string>& args) {
    if (args.size() > 1) return usageError("reg export takes at most one key");
    std::string out = "REGEDIT4\n\n";
    for (zv::HiveId id : kHives) {
        std::string path;
        if (!args.empty()) {
            zv::HiveId wanted;
            if (!parseKeyName(args[0], wanted, path)) return usageError("unknown key '" + args[0] + "'");
            if (wanted != id) continue;
        }
        bool found = true;
        LONG status = zv::readHive(id, [&](const zv::Hive& hive) -> LONG {
            if (!hive.find(path)) {
                found = false;
                return ERROR_SUCCESS;
            }
            out += sections(hive.toText(path));
            return ERROR_SUCCESS;
        });
        if (status != ERROR_SUCCESS) return hiveFailure(id, status);
        if (!found) return failure("no key " + args[0]);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kOk;
}

int importFile(const std::vector<std::string>& args) {
    if (args.size() != 1) return usageError("reg import needs one FILE");
    std::string text, error;
    if (args[0] == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else if (!zv::readWholeFile(args[0], text, error)) {
        return failure(error);
    }
    // Check the whole file first: nothing is applied unless every line is good.
    zv::Hive probeMachine("HKEY_LOCAL_MACHINE"), probeUser("HKEY_CURRENT_USER");
    zv::ParseProblem problem;
    if (!zv::parseRegedit4Multi(text, {&probeMachine, &probeUser}, problem))
        return failure(args[0] + ": line " + std::to_string(problem.line) + ": " + problem.message);
    // Each hive takes the sections that name it; the other hive's sections go to a scratch copy.
    for (zv::HiveId id : kHives) {
        LONG status = zv::writeHive(id, [&](zv::Hive& hive) -> LONG {
            zv::Hive scratch(id == zv::HiveId::Machine ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE");
            std::vector<zv::Hive*> targets{&hive, &scratch};
            zv::ParseProblem ignored;
            return zv::parseRegedit4Multi(text, targets, ignored) ? ERROR_SUCCESS : ERROR_BADDB;
        });
        if (status == ERROR_ACCESS_DENIED)
            return failure(std::string("the ") + zv::hiveRootName(id) + " hive file is read-only");
        if (status != ERROR_SUCCESS) return hiveFailure(id, status);
    }
    return kOk;
}

int query(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return usageError("reg query needs KEY [VALUE]");
    zv::HiveId id;
    std::string path;
    if (!parseKeyName(args[0], id, path)) return usageError("unknown key '" + args[0] + "'");
    std::string out;
    bool keyFound = true, valueFound = true;
    LONG status = zv::readHive(id, [&](const zv::Hive& hive) -> LONG {
        const zv::RegKey* key = hive.find(path);
        if (!key) {
            keyFound = false;
            return ERROR_SUCCESS;
        }
        if (args.size() == 2) {
            const zv::RegValue* value = key->value(args[1] == "@" ? "" : args[1]);
            if (!value) {
                valueFound = false;
                return ERROR_SUCCESS;
            }
            out = zv::formatValueLine(*value) + "\n";
            return ERROR_SUCCESS;
        }
        for (const auto& value : key->values()) out += zv::formatValueLine(value) + "\n";
        for (const zv::RegKey* child : key->children()) out += "[" + child->name() + "]\n";
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS) return hiveFailure(id, status);
    if (!keyFound) return failure("no key " + args[0]);
    if (!valueFound) return failure("no value " + args[1] + " under " + args[0]);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kOk;
}

}  // namespace

int runReg(std::vector<std::string> args) {
    if (args.empty()) return usageError("reg needs export, import or query");
    std::string verb = args.front();
    args.erase(args.begin());
    if (verb == "export") return exportKeys(args);
    if (verb == "import") return importFile(args);
    if (verb == "query") return query(args);
    return usageError("unknown reg command '" + verb + "'");
}

}  // namespace zvsys
