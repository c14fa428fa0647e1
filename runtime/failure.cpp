#include "runtime/failure.hpp"

#include <cstdio>
#include <exception>

#include "runtime/units.hpp"

namespace rt {

namespace {
std::string& name_store() {
    static std::string name = "slabnet";
    return name;
}
}  // namespace

void set_program_name(std::string_view name) { name_store() = std::string(name); }
const std::string& program_name() { return name_store(); }

void io_error(int unit, std::string_view what, std::string_view after) {
    std::string msg = program_name() + ": input/output error: " + std::string(what) + ", unit " +
                      std::to_string(unit);
    const std::string file = file_name(unit);
    if (!file.empty()) msg += ", file \"" + file + "\"";
    if (!after.empty()) msg += ": " + std::string(after);
    throw Failure(msg, kExitIoError);
}

std::string empty_file_note(std::string_view items) {
    return "it holds no " + std::string(items) + " (it is empty, was not there before this run, or is no regular file)";
}

void bad_input(std::string message) {
    throw Failure(program_name() + ": input error: " + message, kExitBadInput);
}

void numerical_failure(std::string message) {
    throw Failure(program_name() + ": cannot solve: " + message, kExitNumerical, message);
}

void warning(std::string_view message) {
    std::fprintf(stderr, "%s: warning: %.*s\n", program_name().c_str(), int(message.size()), message.data());
}


int run_program(const std::function<void()>& body) {
    std::string message;
    int status = 0;
    try {
        body();
        close_all();
        return 0;
    } catch (const Failure& f) {
        message = f.what();
        status = f.status();
    } catch (const std::exception& e) {
        message = program_name() + ": run ended: " + e.what();
        status = kExitIoError;
    }
    // The run log and the report must show how far the run came: flush and keep every unit.
    flush_all();
    std::fprintf(stdout, "%s\n", message.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}

}  // namespace rt
