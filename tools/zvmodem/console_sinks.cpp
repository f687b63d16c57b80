#include "console_sinks.h"

#include <cstdio>

namespace zvmodem {

void ConsoleProgress::setPos(int position) {
    position_ = position;
    if (!quiet_) std::fprintf(stderr, "progress: %d\n", position);
}

void ConsoleStatus::showStatus(int, const std::string& text) {
    if (!quiet_) std::fprintf(stderr, "status:%s\n", text.c_str());
}

}  // namespace zvmodem
