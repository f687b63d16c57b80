// Message-sequence checks for window tests: record what the window procedures of named windows
// receive (sent or posted, with parameters) and compare it with a table of expected messages.
// A mismatch prints the expected and the actual sequences side by side, line by line.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "win32.h"

namespace zv::testing {

enum class Delivery { Sent, Posted, Any };

struct Expected {
    std::string window;              // a name given with MessageLog::name
    UINT message;
    std::optional<WPARAM> wParam = std::nullopt;
    std::optional<LPARAM> lParam = std::nullopt;
    Delivery delivery = Delivery::Sent;
    bool optional = false;           // may be missing
};

struct Recorded {
    std::string window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;
};

class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    // Only named windows are recorded.
    void name(HWND window, const std::string& name);
    // Messages left out of the record (e.g. WM_GETDLGCODE asked by the dialog manager).
    void ignore(std::set<UINT> messages);
    void clear();
    std::vector<Recorded> take();

    // Empty when the record matches, else the comparison to print.
    std::string compare(const std::vector<Expected>& expected);

private:
    std::mutex mutex_;
    std::map<HWND, std::string> names_;
    std::set<UINT> ignored_;
    std::vector<Recorded> record_;
};

std::string messageName(UINT message);

}  // namespace zv::testing

// EXPECT_SEQUENCE(log, {{"main", WM_CREATE}, ...});
#define EXPECT_SEQUENCE(log, ...)                                                   \
    do {                                                                            \
        std::string difference_ = (log).compare(std::vector<zv::testing::Expected>__VA_ARGS__); \
        EXPECT_TRUE(difference_.empty()) << difference_;                            \
    } while (0)
