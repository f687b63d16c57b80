#include "temp_root.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace zv::testing {

TempRoot::TempRoot(OsFlavour os, bool admin, double timeScale) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zvroot-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    dir_ = std::filesystem::path(made) / "root";
    SystemConfig config;
    config.os = os;
    config.admin = admin;
    config.timeScale = timeScale;
    std::string error;
    if (!Root::create(dir_, config, error)) throw std::runtime_error("cannot create root: " + error);
    useRoot(dir_);
}

TempRoot::~TempRoot() {
    std::error_code ec;
    std::filesystem::remove_all(dir_.parent_path(), ec);
}

std::filesystem::path binDir() {
    const char* dir = std::getenv("ZV_BIN_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace zv::testing
