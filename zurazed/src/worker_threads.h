// The wizard's worker threads (detection, CDPD test dial, CSC test): started here so that the
// wizard knows at its end whether one still runs. Only one runs at a time.
#pragma once

#include "win32.h"

namespace zz {

// Starts `body` on a new thread with `parameter`; false when the thread cannot be made.
bool startWorker(LPTHREAD_START_ROUTINE body, LPVOID parameter);
// True while a worker started here has not returned.
bool workerRunning();
// Waits up to `milliseconds` (the layer's clock) for the running workers to return; true when
// none is left.
bool waitForWorkers(DWORD milliseconds);

}  // namespace zz
