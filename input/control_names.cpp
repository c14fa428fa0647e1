/*
 * Reads the six A10 name records at the head of a control file into the run settings, in file
 * order.
 */
#include "input/control_names.hpp"

#include <string>

#include "model/unit_numbers.hpp"
#include "runtime/format.hpp"

void read_control_names(RunContext& ctx) {
    RunSettings& run = ctx.run;
    for (std::string* name : {&run.OUTNAME, &run.FN37, &run.FN40, &run.FN50, &run.FN60, &run.FN70})
        rt::read_fmt(unit::CONTROL, "(A10)", *name);
}
