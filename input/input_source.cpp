#include "input/input_source.hpp"

#include <string>

#include "model/run_settings.hpp"
#include "model/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"

namespace {

// Whether a message names one of the slab's plate files (its factor or plate-solution file, or the
// load-solution file) as the file at fault: it then names no other.
bool names_plate_file(RunContext& ctx, int IS, const std::string& what) {
    for (const std::string& name : {ctx.slabs.fnfact(IS), ctx.slabs.fnsol(IS), ctx.run.FN60})
        if (what.find(" file \"" + rt::trim_right(name) + "\"") != std::string::npos) return true;
    return false;
}

}  // namespace

void naming_slab_data_file(RunContext& ctx, int IS, const std::function<void()>& step) {
    SlabTables& slabs = ctx.slabs;
    try {
        step();
    } catch (const rt::Failure& f) {
        const std::string what = f.what();
        const std::string head = rt::program_name() + ": input error: ";
        if (f.status() != rt::kExitBadInput || what.compare(0, head.size(), head) != 0 ||
            what.find("slab data file \"") != std::string::npos || names_plate_file(ctx, IS, what))
            throw;
        throw rt::Failure(head + "slab data file \"" + rt::trim_right(slabs.fndata(IS)) + "\" (slab " +
                              std::to_string(IS) + "): " + what.substr(head.size()),
                          f.status());
    }
}
