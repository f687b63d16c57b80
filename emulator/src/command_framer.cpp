#include "command_framer.h"

namespace modemsim {

std::optional<FramedLine> CommandFramer::feed(char c) {
    if (!inLine_) {
        if ((c == 'T' || c == 't') && sawA_) {
            inLine_ = true;
            line_ = std::string(1, line_.empty() ? 'A' : line_[0]);
            line_ += c;
            overflowed_ = false;
            sawA_ = false;
            return std::nullopt;
        }
        sawA_ = c == 'A' || c == 'a';
        line_ = sawA_ ? std::string(1, c) : std::string();
        return std::nullopt;
    }
    switch (c) {
        case '\r': {
            FramedLine done{line_, overflowed_};
            reset();
            return done;
        }
        case '\n': return std::nullopt;
        case '\b':
        case 0x7f:
            if (line_.size() > 2) line_.pop_back();
            return std::nullopt;
        default:
            if (line_.size() < kMaxLine) line_ += c;
            else overflowed_ = true;
            return std::nullopt;
    }
}

void CommandFramer::reset() {
    inLine_ = false;
    sawA_ = false;
    overflowed_ = false;
    line_.clear();
}

}  // namespace modemsim
