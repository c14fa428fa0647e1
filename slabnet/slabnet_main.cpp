// slabnet: contact analysis of concrete slabs on an elastic half-space.
#include "slabnet/slabnet_run.hpp"
#include "runtime/failure.hpp"

int main() {
    rt::set_program_name("slabnet");
    return rt::run_program(TORIM_2X1);
}
