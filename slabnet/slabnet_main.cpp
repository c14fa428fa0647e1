// slabnet: contact analysis of concrete slabs on an elastic half-space.
#include "model/run_context.hpp"
#include <memory>

#include "slabnet/slabnet_run.hpp"
#include "runtime/failure.hpp"
#include "runtime/run_program.hpp"

int main() {
    rt::set_program_name("slabnet");
    return rt::run_program([] {
        auto ctx = std::make_unique<RunContext>(kSlabnetLimits);
        TORIM_2X1(*ctx);
    });
}
