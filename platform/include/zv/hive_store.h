// The two hive files of the current root, shared safely between threads and processes.
//
// A reader sees the last complete hive on disk: the file is reloaded whenever another process
// replaced it. A writer takes an exclusive lock, reloads, applies its change, writes a temporary
// file, flushes it and renames it over the hive, so a crash leaves the old or the new hive.
// A hive file that is not valid REGEDIT4 is never written over: every access fails with
// ERROR_BADDB and problem() names the file and the line.
#pragma once

#include <functional>
#include <string>

#include "win32_types.h"
#include "zv/hive.h"

namespace zv {

enum class HiveId { Machine, User };

// Runs `reader` on the current hive. Returns its result, or an error if the hive cannot be read.
LONG readHive(HiveId id, const std::function<LONG(const Hive&)>& reader);
// Runs `writer` on the current hive under the lock; the change is stored when it returns
// ERROR_SUCCESS and dropped otherwise. ERROR_ACCESS_DENIED when the hive file is read-only.
LONG writeHive(HiveId id, const std::function<LONG(Hive&)>& writer);
// What is wrong with the hive, for messages ("/r/system.reg: line 3: ..."); empty when nothing.
std::string hiveProblem(HiveId id);
const char* hiveRootName(HiveId id);

}  // namespace zv
