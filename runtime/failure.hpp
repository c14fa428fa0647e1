// How a run ends when something goes wrong: one message, every open unit flushed and kept,
// and a non-zero exit status.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

// Exit status of a failed run, by cause.
enum ExitStatus : int {
    kExitIoError = 1,       // an input or output error (missing record, unreadable field, ...)
    kExitBadInput = 2,      // an input value that the model cannot take
    kExitNumerical = 3,     // a system that cannot be solved (zero pivot, cycling contact, ...)
};

// Thrown to end the run; caught by run_program, which reports it and exits.
class Failure : public std::runtime_error {
public:
    // MESSAGE as printed; CAUSE the part of it after the program name and the kind of failure.
    Failure(std::string message, int status, std::string cause = "")
        : std::runtime_error(message), status_(status), cause_(cause.empty() ? std::move(message) : std::move(cause)) {}
    int status() const { return status_; }
    const std::string& cause() const { return cause_; }

private:
    int status_;
    std::string cause_;
};

// What an empty file that a run reads records from often is: one that was not there before the
// run, which the run's open-or-create has made. Messages about such a file say so.
inline constexpr const char* kEmptyRecordFile =
    "it holds no record (it is empty, was not there before this run, or is no regular file)";

// Ends the run with an input/output error naming the error, the unit and its file.
[[noreturn]] void io_error(int unit, std::string_view what);

// Ends the run because an input value is unusable; the message names file, value and limit.
[[noreturn]] void bad_input(std::string message);

// Ends the run because the numbers cannot be carried on (singular system, cycling iteration).
[[noreturn]] void numerical_failure(std::string message);

// Writes a warning on standard error: the program name, "warning:" and the message. The run goes on.
void warning(std::string_view message);

// The name the messages start with ("slabnet", "slabrun").
void set_program_name(std::string_view name);
const std::string& program_name();

// Runs a program body; on a Failure prints the message on standard output and standard error,
// flushes and keeps every open unit and returns the failure's exit status; otherwise closes
// every unit and returns 0.
int run_program(const std::function<void()>& body);

}  // namespace rt
