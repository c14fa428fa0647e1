// slabrun: a vehicle passing over one concrete slab on an elastic half-space.
#include <memory>

#include "model/run_context.hpp"
#include "runtime/failure.hpp"
#include "runtime/run_program.hpp"
#include "slabrun/slabrun_run.hpp"

int main() {
    rt::set_program_name("slabrun");
    return rt::run_program([] {
        auto ctx = std::make_unique<RunContext>(kSlabrunLimits);
        TORIM(*ctx);
    });
}
