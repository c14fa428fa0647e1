/*
 * Combines the local hour, minute and second with the millisecond part of the epoch count into
 * seconds since midnight.
 */
#include "runtime/clock.hpp"

#include <chrono>
#include <ctime>

namespace rt {

float seconds_since_midnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The remainder by 1000 keeps only the fraction of the current second.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const long secs = long(local.tm_hour) * 3600 + long(local.tm_min) * 60 + long(local.tm_sec);
    return float(double(secs) + double(ms) / 1000.0);
}

}  // namespace rt
