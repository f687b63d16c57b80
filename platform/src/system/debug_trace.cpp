#include "zv/debug_trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "win32_system.h"

namespace zv {

void debugTrace(const std::string& line) {
    const char* path = std::getenv("ZAVERAV_DEBUG_LOG");
    if (!path || !*path) return;
    int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::string text = "[" + std::to_string(getpid()) + "] " + line;
    if (text.empty() || text.back() != '\n') text += '\n';
    // One write per line so that lines of several processes do not interleave.
    ssize_t ignored = ::write(fd, text.data(), text.size());
    (void)ignored;
    ::close(fd);
}

}  // namespace zv

void WINAPI OutputDebugStringA(LPCSTR text) {
    if (text) zv::debugTrace(text);
}
