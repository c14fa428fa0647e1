// Runs a program's body and ends it as a run must end: every unit closed and exit status 0, or
// after a failure its message, every open unit flushed and kept, and a non-zero exit status.
#pragma once

#include <functional>

namespace rt {

// Runs a program body; on a Failure prints the message on standard output and standard error,
// flushes and keeps every open unit and returns the failure's exit status; otherwise closes
// every unit and returns 0.
int run_program(const std::function<void()>& body);

}  // namespace rt
