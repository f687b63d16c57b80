#include "zv/root.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "zv/atomic_file.h"
#include "zv/debug_trace.h"

namespace zv {
namespace {

std::mutex& rootMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<Root>& rootSlot() {
    static std::unique_ptr<Root> root;
    return root;
}
std::vector<void (*)()>& listeners() {
    static std::vector<void (*)()> list;
    return list;
}

}  // namespace

Root::Root(std::filesystem::path dir) : dir_(std::move(dir)) {}

std::filesystem::path Root::defaultDir() {
    if (const char* env = std::getenv("ZAVERAV_ROOT"); env && *env) return std::filesystem::absolute(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "zaverav";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share" / "zaverav";
}

bool Root::exists() const {
    std::error_code ec;
    return std::filesystem::is_regular_file(systemConf(), ec);
}

bool Root::load(std::string& error) {
    std::string text;
    if (!readWholeFile(systemConf(), text, error)) return false;
    std::string why;
    if (!SystemConfig::parse(text, config_, why)) {
        error = systemConf().string() + ": " + why;
        return false;
    }
    return true;
}

bool Root::saveConfig(const SystemConfig& config, std::string& error) {
    if (!writeFileAtomically(systemConf(), config.format(), error)) return false;
    config_ = config;
    return true;
}

Root& currentRoot() {
    std::lock_guard lock(rootMutex());
    auto& slot = rootSlot();
    if (!slot) {
        auto root = std::make_unique<Root>(Root::defaultDir());
        std::string error;
        if (!root->exists() && !Root::create(root->dir(), SystemConfig{}, error)) {
            std::fprintf(stderr, "zaverav: cannot create the installation root: %s\n", error.c_str());
        }
        if (root->exists() && !root->load(error)) {
            std::fprintf(stderr, "zaverav: %s (using default settings)\n", error.c_str());
            debugTrace("installation root: " + error);
        }
        slot = std::move(root);
    }
    return *slot;
}

void useRoot(const std::filesystem::path& dir) {
    std::vector<void (*)()> toCall;
    {
        std::lock_guard lock(rootMutex());
        std::filesystem::path absolute = std::filesystem::absolute(dir);
        ::setenv("ZAVERAV_ROOT", absolute.c_str(), 1);
        rootSlot().reset();
        toCall = listeners();
    }
    for (auto listener : toCall) listener();
}

void addRootChangeListener(void (*listener)()) {
    std::lock_guard lock(rootMutex());
    listeners().push_back(listener);
}

}  // namespace zv
