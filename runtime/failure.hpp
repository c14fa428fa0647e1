// How a run ends when something goes wrong: one message, every open unit flushed and kept,
// and a non-zero exit status.
#pragma once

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

// Thrown to end the run; caught by run_program (runtime/run_program.hpp), which reports it.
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

// What a file that holds no ITEMS ("line", "record") may be: the run's open makes a missing
// file, empty, so it may not have been there at all.
std::string empty_file_note(std::string_view items);

// A count with its noun for the messages: "1 dowel", "3 dowels"; many is the plural when it is
// not the noun with "s" added ("1 load case" takes "load cases" by itself).
std::string counted(long long n, std::string_view one, std::string_view many = {});

// Ends the run because an input value is unusable; the message names file, value and limit.
[[noreturn]] void bad_input(std::string message);

// Ends the run because the numbers cannot be carried on (singular system, cycling iteration).
[[noreturn]] void numerical_failure(std::string message);

// Writes a warning on standard error: the program name, "warning:" and the message. The run goes on.
void warning(std::string_view message);

// The name the messages start with ("slabnet", "slabrun").
void set_program_name(std::string_view name);
const std::string& program_name();

}  // namespace rt
