// The modem sequences report progress and status lines through these sinks, bound to a page's
// progress bar and status text. Every call is a message sent to the control, so the sinks may be
// used from a worker thread: the page's thread serves the messages.
#pragma once

#include "modemlink/progress_sink.h"
#include "win32.h"

namespace zz {

class ProgressBarSink : public ProgressSink {
public:
    explicit ProgressBarSink(HWND bar) : bar_(bar) {}
    void setPos(int position) override;
    int pos() const override;

private:
    HWND bar_;
};

class StatusTextSink : public StatusSink {
public:
    explicit StatusTextSink(HWND text) : text_(text) {}
    void showStatus(int stringId, const std::string& text) override;

private:
    HWND text_;
};

// Moves the mouse pointer one pixel to the right, so that the cursor shape is asked for again
// without the user moving the mouse.
void nudgePointer();

}  // namespace zz
