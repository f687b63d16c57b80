#include "endpoint_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace modemsim {

std::string endpointFilePath(const std::string& root, int comNumber) {
    return root + "/run/link-com" + std::to_string(comNumber);
}

std::string endpointFileText(uint16_t port) { return "127.0.0.1 " + std::to_string(port) + "\n"; }

bool EndpointFile::publish(uint16_t port, std::string& error) {
    if (::mkdir(runDir_.c_str(), 0700) != 0 && errno != EEXIST) {
        error = runDir_ + ": " + std::strerror(errno);
        return false;
    }
    const std::string temp = path_ + ".tmp." + std::to_string(::getpid());
    const std::string text = endpointFileText(port);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int savedErrno = errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path_.c_str()) != 0) {
        error = path_ + ": " + std::strerror(written ? errno : savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

void EndpointFile::withdraw() { ::unlink(path_.c_str()); }

}  // namespace modemsim
