// Requests of the RAS functions to the root's dial-up service.
#pragma once

#include <memory>
#include <optional>

#include "zv/ras_service.h"

namespace zv::ras {

// A session with the service. With `start` the service is started when it is not running.
std::unique_ptr<MessageChannel> openSession(bool start);
// Sends one request and returns the first answer; nullopt when the service is not running (and
// `start` is false) or did not answer. A session that the service closes before answering (it
// was just ending) is tried once more.
std::optional<Message> ask(const Message& request, bool start);
// A decimal field; 0 when it is not a number.
unsigned long numberField(const Message& message, size_t index);

}  // namespace zv::ras
