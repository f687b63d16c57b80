// Progress and status of the modem sequences, written to standard error.
#pragma once

#include "modemlink/progress_sink.h"

namespace zvmodem {

class ConsoleProgress : public ProgressSink {
public:
    explicit ConsoleProgress(bool quiet) : quiet_(quiet) {}
    void setPos(int position) override;
    int pos() const override { return position_; }

private:
    bool quiet_;
    int position_ = 0;
};

class ConsoleStatus : public StatusSink {
public:
    explicit ConsoleStatus(bool quiet) : quiet_(quiet) {}
    void showStatus(int stringId, const std::string& text) override;

private:
    bool quiet_;
};

}  // namespace zvmodem
