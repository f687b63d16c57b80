// A fresh installation root in a temporary directory, made current for the test's process and
// removed afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "zv/root.h"

namespace zv::testing {

class TempRoot {
public:
    explicit TempRoot(OsFlavour os = OsFlavour::Win2k, bool admin = true, double timeScale = 1.0);
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    // Host path of a file below the root ("drive_c/WINNT/system32").
    std::filesystem::path path(const std::string& relative) const { return dir_ / relative; }

private:
    std::filesystem::path dir_;
};

// The directory of the suite's programs (ZV_BIN_DIR, set for every registered test).
std::filesystem::path binDir();
// Reads a whole host file ("" when it is missing).
std::string readFile(const std::filesystem::path& path);

}  // namespace zv::testing
