#include "zv/front_end.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "zv/debug_trace.h"

namespace zv {
namespace {

class HeadlessFrontEnd : public FrontEnd {
public:
    std::string name() const override { return "headless"; }
};

std::mutex& mutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::map<std::string, std::function<std::unique_ptr<FrontEnd>()>>& factories() {
    static auto* f = new std::map<std::string, std::function<std::unique_ptr<FrontEnd>()>>;
    return *f;
}
std::unique_ptr<FrontEnd>& current() {
    static auto* c = new std::unique_ptr<FrontEnd>;
    return *c;
}

std::unique_ptr<FrontEnd> choose() {
    const char* env = std::getenv("ZAVERAV_UI");
    std::string wanted = env && *env ? env : (::isatty(STDOUT_FILENO) ? "tui" : "headless");
    auto it = factories().find(wanted);
    if (it != factories().end()) return it->second();
    if (wanted != "headless") debugTrace("front end \"" + wanted + "\" is not available; running headless");
    return makeHeadlessFrontEnd();
}

}  // namespace

std::unique_ptr<FrontEnd> makeHeadlessFrontEnd() { return std::make_unique<HeadlessFrontEnd>(); }

FrontEnd& frontEnd() {
    static std::once_flag builtIn;
    std::call_once(builtIn, registerTerminalFrontEnd);
    std::lock_guard lock(mutex());
    if (!current()) current() = choose();
    return *current();
}

void setFrontEnd(std::unique_ptr<FrontEnd> frontEnd) {
    std::lock_guard lock(mutex());
    current() = std::move(frontEnd);
}

void registerFrontEnd(const std::string& name, std::function<std::unique_ptr<FrontEnd>()> factory) {
    std::lock_guard lock(mutex());
    factories()[name] = std::move(factory);
}

}  // namespace zv
