#include "escape_detector.h"

namespace modemsim {

namespace {
constexpr unsigned char kSlipEnd = 0xC0;
}

void EscapeDetector::start(Millis now) {
    lastByte_ = now;
    guardedPluses_ = 0;
    plainPluses_ = 0;
    slipState_ = 0;
}

EscapeEvent EscapeDetector::feed(char ch, Millis now) {
    const auto c = static_cast<unsigned char>(ch);
    const Millis sinceLast = now - lastByte_;
    lastByte_ = now;

    // SLIP framing: C0 + + + C0.
    if (c == kSlipEnd) {
        const bool escaped = slipState_ == 4;
        slipState_ = 1;
        if (escaped) {
            guardedPluses_ = plainPluses_ = 0;
            return EscapeEvent::Escape;
        }
    } else if (c == '+' && slipState_ >= 1 && slipState_ <= 3) {
        ++slipState_;
    } else {
        slipState_ = 0;
    }

    if (c == '+') {
        ++plainPluses_;
        if (guardedPluses_ > 0 && guardedPluses_ < 3 && sinceLast < guard_) {
            if (++guardedPluses_ == 3) thirdPlusAt_ = now;
        } else {
            // A plus after a guard silence starts a sequence; a fourth plus spoils one.
            guardedPluses_ = sinceLast >= guard_ ? 1 : 0;
        }
        return EscapeEvent::None;
    }
    const bool immediate = plainPluses_ >= 3 && (c == 'A' || c == 'a');
    plainPluses_ = 0;
    guardedPluses_ = 0;
    return immediate ? EscapeEvent::EscapeWithCommand : EscapeEvent::None;
}

bool EscapeDetector::poll(Millis now) {
    if (guardedPluses_ == 3 && now - thirdPlusAt_ >= guard_) {
        guardedPluses_ = 0;
        plainPluses_ = 0;
        return true;
    }
    return false;
}

std::optional<Millis> EscapeDetector::deadline() const {
    if (guardedPluses_ == 3) return thirdPlusAt_ + guard_;
    return std::nullopt;
}

}  // namespace modemsim
