// Real serial ports: the tty that dosdevices/comN points to.
// (Placeholder until the tty port lands: every port reports that it does not exist.)
#include "win32_errors.h"
#include "zv/comm_port.h"
#include "zv/debug_trace.h"

namespace zv {

std::shared_ptr<CommPort> openTtyCommPort(int number, DWORD& error) {
    debugTrace("COM" + std::to_string(number) + ": tty ports are not available in this build");
    error = ERROR_FILE_NOT_FOUND;
    return nullptr;
}

}  // namespace zv
