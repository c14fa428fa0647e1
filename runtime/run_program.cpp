#include "runtime/run_program.hpp"

#include <cstdio>
#include <exception>
#include <string>

#include "runtime/failure.hpp"
#include "runtime/units.hpp"

namespace rt {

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
