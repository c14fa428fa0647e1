#include "input/input_source.hpp"

#include <string>

#include "model/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"

void naming_slab_data_file(RunContext& ctx, int IS, const std::function<void()>& step) {
    SlabTables& slabs = ctx.slabs;
    try {
        step();
    } catch (const rt::Failure& f) {
        const std::string what = f.what();
        const std::string head = rt::program_name() + ": input error: ";
        if (f.status() != rt::kExitBadInput || what.compare(0, head.size(), head) != 0 ||
            what.find("slab data file \"") != std::string::npos)
            throw;
        throw rt::Failure(head + "slab data file \"" + rt::trim_right(slabs.fndata(IS)) + "\" (slab " +
                              std::to_string(IS) + "): " + what.substr(head.size()),
                          f.status());
    }
}
