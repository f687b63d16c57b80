// Time as the emulator sees it: milliseconds since it started. Every part of the engine takes the
// current time as an argument, so unit tests drive it with a fake clock.
#pragma once

#include <chrono>
#include <cmath>

namespace modemsim {

using Millis = std::chrono::milliseconds;

// A configured duration shortened (or stretched) by the installation's time scale. A non-zero
// duration never becomes zero, so an ordering of events survives even a tiny scale.
inline Millis scaled(Millis duration, double timeScale) {
    if (duration.count() <= 0) return Millis{0};
    const double value = std::ceil(static_cast<double>(duration.count()) * timeScale);
    return Millis{value < 1.0 ? 1 : static_cast<long long>(value)};
}

}  // namespace modemsim
