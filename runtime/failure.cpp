/*
 * Keeps the program name that starts every message, builds message fragments, and ends a failed
 * run by throwing Failure with the exit status for its cause; warnings only print.
 */
#include "runtime/failure.hpp"

#include <cstdio>

namespace rt {

namespace {
std::string& name_store() {
    static std::string name = "slabnet";
    return name;
}
}  // namespace

void set_program_name(std::string_view name) { name_store() = std::string(name); }
const std::string& program_name() { return name_store(); }

std::string empty_file_note(std::string_view items) {
    return "it holds no " + std::string(items) + " (it is empty, was not there before this run, or is no regular file)";
}

std::string counted(long long n, std::string_view one, std::string_view many) {
    const std::string count = std::to_string(n) + " ";
    if (n == 1) return count + std::string(one);
    // An empty plural adds "s" to the singular: counted(3, "dowel") gives "3 dowels", and n == 1
    // takes the singular.
    return many.empty() ? count + std::string(one) + "s" : count + std::string(many);
}

void bad_input(std::string message) {
    throw Failure(program_name() + ": input error: " + message, kExitBadInput);
}

void numerical_failure(std::string message) {
    // The bare message goes in as the cause, so cause() holds it without the program name and
    // "cannot solve:".
    throw Failure(program_name() + ": cannot solve: " + message, kExitNumerical, message);
}

void warning(std::string_view message) {
    // %.*s prints exactly size() characters, since a string_view need not end in a NUL.
    std::fprintf(stderr, "%s: warning: %.*s\n", program_name().c_str(), int(message.size()), message.data());
}

}  // namespace rt
