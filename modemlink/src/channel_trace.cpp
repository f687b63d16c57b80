#include "modemlink/channel_trace.h"

#include <cstdio>

#include "modemlink/modem_constants.h"
#include "win32.h"

namespace mdm {

void ChannelTrace::open() {
    close();
    HANDLE file = CreateFileA(kTraceFileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    file_ = file;
}

void ChannelTrace::close() {
    if (file_ == INVALID_HANDLE_VALUE) return;
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}

void ChannelTrace::write(const std::string& message) {
    if (file_ == INVALID_HANDLE_VALUE) return;
    std::string line = message.substr(0, kTraceMessageMax);
    line += "\r\n";
    DWORD written = 0;
    WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::string hexGroups(const char* bytes, size_t count) {
    std::string out;
    out.reserve(count * 3);
    char group[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(group, sizeof group, "%02X ", static_cast<unsigned char>(bytes[i]));
        out += group;
    }
    return out;
}

}  // namespace mdm
