// Where the modem sequences report how far they are: the caller's progress bar (positions 0 to
// 100, as PBM_SETPOS sets them) and status line. The programs bind these to their windows; the
// sequences accept a null sink and then report nothing.
#pragma once

#include <string>

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // PBM_SETPOS
    virtual void setPos(int position) = 0;
    // PBM_GETPOS: automatic detection adds to the current position.
    virtual int pos() const = 0;
};

class StatusSink {
public:
    virtual ~StatusSink() = default;
    // One status line: the id of the text in the wizard's string table and the text as shown
    // (placeholders filled).
    virtual void showStatus(int stringId, const std::string& text) = 0;
};

// Helpers that tolerate a null sink.
inline void reportProgress(ProgressSink* sink, int position) {
    if (sink) sink->setPos(position);
}
inline void advanceProgress(ProgressSink* sink, int delta) {
    if (sink) sink->setPos(sink->pos() + delta);
}
