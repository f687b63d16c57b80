// Serial ports behind CreateFileA("COMn"): the object a port handle refers to, and the opener
// that CreateFileA calls. Real ports are ttys reached through the root's dosdevices/comN; tests
// install an opener that hands out FakeCommPort objects instead.
#pragma once

#include <functional>
#include <memory>

#include "win32_comm.h"
#include "zv/handles.h"

namespace zv {

class CommPort : public KernelObject {
public:
    virtual BOOL getState(DCB& dcb) = 0;
    virtual BOOL setState(const DCB& dcb) = 0;
    virtual BOOL getTimeouts(COMMTIMEOUTS& timeouts) = 0;
    virtual BOOL setTimeouts(const COMMTIMEOUTS& timeouts) = 0;
    virtual BOOL escape(DWORD function) = 0;
    virtual BOOL purge(DWORD flags) = 0;
    virtual BOOL clearError(DWORD* errors, COMSTAT* stat) = 0;
    virtual BOOL modemStatus(DWORD* status) = 0;
    virtual BOOL setupQueues(DWORD inQueue, DWORD outQueue) { (void)inQueue, (void)outQueue; return TRUE; }
};

using CommPortOpener = std::function<std::shared_ptr<CommPort>(int number, DWORD& error)>;

// Opens COMn (1 to 255) for CreateFileA. Returns nullptr and a Win32 error on failure:
// ERROR_FILE_NOT_FOUND for a port that is not mapped or whose device is missing,
// ERROR_ACCESS_DENIED for a port held by another program.
std::shared_ptr<CommPort> openCommPort(int number, DWORD& error);
// The real opener (ttys through dosdevices/comN).
std::shared_ptr<CommPort> openTtyCommPort(int number, DWORD& error);
// Replaces the opener (tests); an empty function restores the real one.
void setCommPortOpener(CommPortOpener opener);

}  // namespace zv
