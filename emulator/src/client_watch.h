// Notices the computer opening and closing the port, by watching the slave device for open and
// close events (inotify). Opens are counted, so a client that opens the device twice is still
// there after one close. Without inotify the port simply counts as always open.
#pragma once

#include <string>
#include <vector>

namespace modemsim {

enum class ClientEvent { Opened, Closed };

class ClientWatch {
public:
    ClientWatch() = default;
    ~ClientWatch();
    ClientWatch(const ClientWatch&) = delete;
    ClientWatch& operator=(const ClientWatch&) = delete;

    // False when the device cannot be watched.
    bool start(const std::string& devicePath);
    int fd() const { return fd_; }
    // Reads the waiting events; returns the moments the port went from closed to open and back.
    std::vector<ClientEvent> readEvents();

private:
    int fd_ = -1;
    int openCount_ = 0;
};

}  // namespace modemsim
