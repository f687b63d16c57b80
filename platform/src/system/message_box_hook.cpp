#include "zv/message_box_hook.h"

#include <mutex>

namespace zv {
namespace {
std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}
MessageBoxHandler& hook() {
    static MessageBoxHandler h;
    return h;
}
}  // namespace

void setMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(hookMutex());
    hook() = std::move(handler);
}

MessageBoxHandler messageBoxHandler() {
    std::lock_guard lock(hookMutex());
    return hook();
}

}  // namespace zv
