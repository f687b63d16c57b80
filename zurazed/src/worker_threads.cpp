#include "worker_threads.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace zz {
namespace {

struct WorkerStart {
    LPTHREAD_START_ROUTINE body;
    LPVOID parameter;
};

std::atomic<int> g_running{0};
std::mutex g_handlesLock;
std::vector<HANDLE> g_handles;

DWORD WINAPI runWorker(LPVOID start) {
    WorkerStart job = *static_cast<WorkerStart*>(start);
    delete static_cast<WorkerStart*>(start);
    DWORD result = job.body(job.parameter);
    --g_running;
    return result;
}

}  // namespace

bool startWorker(LPTHREAD_START_ROUTINE body, LPVOID parameter) {
    auto* start = new WorkerStart{body, parameter};
    ++g_running;
    HANDLE thread = CreateThread(nullptr, 0, runWorker, start, 0, nullptr);
    if (!thread) {
        --g_running;
        delete start;
        return false;
    }
    std::lock_guard<std::mutex> lock(g_handlesLock);
    g_handles.push_back(thread);
    return true;
}

bool workerRunning() { return g_running.load() > 0; }

bool waitForWorkers(DWORD milliseconds) {
    std::vector<HANDLE> handles;
    {
        std::lock_guard<std::mutex> lock(g_handlesLock);
        handles.swap(g_handles);
    }
    bool allEnded = true;
    for (HANDLE thread : handles) {
        if (WaitForSingleObject(thread, milliseconds) != WAIT_OBJECT_0) allEnded = false;
        CloseHandle(thread);
    }
    return allEnded && !workerRunning();
}

}  // namespace zz
