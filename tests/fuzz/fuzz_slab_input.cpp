// Control files, settings files and slab data files through their readers, and a slab data file
// on through the set-up of its slab (mesh, load distribution, edge nodes). The first byte of an
// input picks the reader and the rest is the file; the seeds are the examples' files (see .ci/run).
// The run either ends with a Failure or leaves finite values.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "slabnet/control_file.hpp"
#include "input/slab_data_file.hpp"
#include "mesh/plate_triangle.hpp"
#include "model/constant_tables.hpp"
#include "model/run_context.hpp"
#include "model/unit_numbers.hpp"
#include "slabnet/edge_nodes.hpp"
#include "slabnet/settings_file.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "slabnet/slab_data_file.hpp"

namespace {

void write_text(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void require_finite(const double* v, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) std::abort();
}

// Which reader the input feeds: its first byte modulo 3.
enum Reader { kSlabData = 0, kControl = 1, kSettings = 2 };

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/slabfuzz.XXXXXX";
    if (::mkdtemp(pattern) == nullptr || ::chdir(pattern) != 0) std::abort();
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();  // progress lines
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // A fresh context per input, with its own unit table: nothing carries over between inputs.
    auto owner = std::make_unique<RunContext>(kSlabnetLimits);
    RunContext& ctx = *owner;
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    const std::uint8_t* text = data + 1;
    const std::size_t length = size - 1;
    try {
        switch (data[0] % 3) {
            case kControl: {
                write_text("INPUTFILE", text, length);
                rt::open(unit::CONTROL, "INPUTFILE");
                int ijoint = 0, ij2 = 0;
                run.NDES = 1;
                IDENT(ctx, ijoint, ij2);
                break;
            }
            case kSettings: {
                // Two slabs joined at slab 1 side 2, as the settings' dowel blocks expect.
                write_text("MURVELT.INI", text, length);
                run.NDES = 2;
                slabs.NEIGH(1, 2) = 2;
                slabs.NEIGH(2, 1) = 1;
                slabs.ITYPE(1, 2) = slabs.ITYPE(2, 1) = 1;
                READINI(ctx, run.XINI, ctx.joints.IDOW, ctx.joints.RDOW, ctx.joints.INERTRN, run.IRW);
                break;
            }
            case kSlabData:
            default: {
                write_text("slab1.dat", text, length);
                run.NDES = 1;
                slabs.fndata(1) = "slab1.dat";
                rt::open(unit::SLABDATA, "slab1.dat");
                rt::open(unit::REPORT, "report.txt");
                INREAD(ctx, 1);
                require_finite(slab.XY.data(), slab.XY.size());
                require_finite(loads.ELQ.data(), loads.ELQ.size());
                require_finite(loads.PN.data(), loads.PN.size());
                DEFEDGE(ctx, 1);
                break;
            }
        }
    } catch (const rt::Failure&) {
        // An input error or an unreadable field: the run would end here.
    }
    rt::close_all();
    return 0;
}
