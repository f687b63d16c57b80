// A kernel object that can be signalled and waited for (events, threads, processes).
#pragma once

#include <condition_variable>
#include <mutex>

#include "zv/handles.h"

namespace zv {

class Waitable : public KernelObject {
public:
    Waitable(bool autoReset, bool signalled) : autoReset_(autoReset), signalled_(signalled) {}
    DWORD wait(DWORD milliseconds) override;
    void signal();
    void reset();
    bool signalled();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool autoReset_;
    bool signalled_;
};

}  // namespace zv
