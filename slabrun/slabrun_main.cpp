// slabrun: a vehicle passing over one concrete slab on an elastic half-space.
#include "runtime/failure.hpp"
#include "slabrun/slabrun_run.hpp"

int main() {
    rt::set_program_name("slabrun");
    return rt::run_program(TORIM);
}
