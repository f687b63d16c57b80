#include "ras_client_session.h"

#include <charconv>

#include "zv/debug_trace.h"
#include "zv/root.h"

namespace zv::ras {

std::unique_ptr<MessageChannel> openSession(bool start) {
    std::string why;
    auto channel = connectToService(currentRoot().dir(), start, why);
    if (!channel && start) debugTrace("remote access: " + why);
    return channel;
}

std::optional<Message> ask(const Message& request, bool start) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto channel = openSession(start);
        if (!channel) return std::nullopt;
        if (channel->send(request)) {
            if (auto answer = channel->receive()) return answer;
        }
    }
    return std::nullopt;
}

unsigned long numberField(const Message& message, size_t index) {
    if (index >= message.size()) return 0;
    unsigned long value = 0;
    const std::string& text = message[index];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace zv::ras
