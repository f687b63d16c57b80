#include "port_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace modemsim {

bool PortLink::create(const std::string& linkPath, const std::string& target, std::string& error) {
    struct stat st {};
    if (::lstat(linkPath.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = linkPath + " exists and is not a link; not replacing it";
        return false;
    }
    // A new link under a temporary name, renamed over the old one: never a moment without it.
    const std::string temp = linkPath + ".modemsim." + std::to_string(::getpid());
    ::unlink(temp.c_str());
    if (::symlink(target.c_str(), temp.c_str()) != 0 || ::rename(temp.c_str(), linkPath.c_str()) != 0) {
        error = linkPath + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    path_ = linkPath;
    target_ = target;
    return true;
}

void PortLink::remove() {
    if (path_.empty()) return;
    char current[4096];
    const ssize_t n = ::readlink(path_.c_str(), current, sizeof current - 1);
    if (n >= 0 && std::string(current, static_cast<size_t>(n)) == target_) ::unlink(path_.c_str());
    path_.clear();
}

}  // namespace modemsim
