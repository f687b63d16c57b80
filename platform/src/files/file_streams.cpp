#include "zv/file_streams.h"

#include <cerrno>

#include "zv/paths.h"

namespace zv {

FILE* openFile(const char* windowsPath, const char* mode) {
    DWORD error = 0;
    auto host = toHostPath(windowsPath ? windowsPath : "", error);
    if (!host) {
        errno = ENOENT;
        return nullptr;
    }
    return std::fopen(host->c_str(), mode);
}

bool openStream(std::ifstream& stream, const char* windowsPath, std::ios::openmode mode) {
    DWORD error = 0;
    auto host = toHostPath(windowsPath ? windowsPath : "", error);
    if (!host) return false;
    stream.open(*host, mode | std::ios::in);
    return stream.is_open();
}

bool openStream(std::ofstream& stream, const char* windowsPath, std::ios::openmode mode) {
    DWORD error = 0;
    auto host = toHostPath(windowsPath ? windowsPath : "", error);
    if (!host) return false;
    stream.open(*host, mode | std::ios::out);
    return stream.is_open();
}

bool readLine(std::istream& stream, std::string& line) {
    if (!std::getline(stream, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace zv
