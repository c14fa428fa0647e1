// Time of day for the elapsed-time figures of the progress lines.
#pragma once

namespace rt {

// Seconds since local midnight, with milliseconds, in single precision.
float seconds_since_midnight();

}  // namespace rt
