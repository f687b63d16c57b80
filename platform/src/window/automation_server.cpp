#include "window_registry.h"
namespace zv::win {
void registerAutomationRequests() {}
}  // namespace zv::win
