// Altered control files and slab data files through the readers and the set-up of a small slab
// (mesh, load distribution, edge nodes, plate solution). The input picks a valid base file and
// overwrites columns of its lines; the run either ends with a Failure or leaves finite values.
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
#include "plate/plate_driver.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "slabnet/slab_data_file.hpp"

namespace {

const char* const kControlFiles[] = {
    "oneslab\nhsflex\nslabsave\ncontsol\nloadsol\nechopage\n    1\n    0    0\n       0.0       0.0\n"
    "    1    1\n    0    0    0    0\n    0    0    0    0\nslab1.dat slab1.fac slab1.sol\n",
    "two\nhsflex\nslabsave\ncontsol\nloadsol\nechopage\n    2\n    1    0\n       0.0       0.0\n"
    "    1    1\n    0    2    0    0\n    0    1    0    0\n    0    3    0    0\nslab1.dat slab1.fac slab1.sol\n"
    "       5.0       0.0\n    1    1\n    1    0    0    0\n    1    0    0    0\n    3    0    0    0\n"
    "slab2.dat slab2.fac slab2.sol\n",
};

// Small slabs (5 x 5 grids) of every load kind, a relative division among them.
const char* const kSlabFiles[] = {
    "       5.0       4.0\n       0.2   30000.0      0.15\n   0.00001\n     100.0      0.35\n"
    "    0    1    0    0    0    0\n    5    5\n    2    0\n    2\n       2.5       2.0      0.15       0.7\n"
    "       2.5       2.0       5.0    0.0048\n       0.0\n    0    0    0\n",
    "       5.0       4.0\n       0.2   30000.0      0.15\n   0.00001\n     100.0      0.35\n"
    "    0    1    0    0    0    0\n    5    5\n    0    0\n      0.05    0.0048\n       3.0       1.0\n"
    "       4.5       3.0\n       0.0\n    0    0    0\n",
    "       5.0       4.0\n       0.2   30000.0      0.15\n   0.00001\n     100.0      0.35\n"
    "    1    1    0    0    0    0\n    5    5\n       0.3\n       0.2\n    4    1\n    2\n"
    "       4.6       1.7       5.2       1.8       5.1       2.3       4.7\n       2.2\n       0.7\n"
    "       0.0       0.0       5.0       0.0       5.0       4.0       0.0\n       4.0\n    0.0048\n"
    "      10.0\n    0    0    0\n",
    "       5.0       4.0\n       0.2   30000.0      0.15\n   0.00001\n     100.0      0.35\n"
    "    0    0    0    0    0    0\n    5    5\n    1    0\n"
    "       0.1       0.1       0.1       0.1       0.1       0.1       0.1\n"
    "       0.1       0.1       0.1       0.1       0.1       0.1       0.1\n"
    "       0.1       0.1       0.1       0.1       0.1       0.1       0.1\n"
    "       0.1       0.1       0.1       0.1\n       0.0\n    0    0    0\n",
};

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        lines.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    return lines;
}

// Applies the edits of the input: per edit one byte line, one byte column, one byte length and
// that many bytes written over the line from the column on (a line index past the end adds one).
std::string altered(const std::string& base, const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines = split(base);
    std::size_t k = 0;
    while (k + 3 <= size) {
        const std::size_t line = data[k] % (lines.size() + 1), col = data[k + 1] % 40, len = data[k + 2] % 24;
        k += 3;
        if (line == lines.size()) lines.emplace_back();
        std::string& l = lines[line];
        for (std::size_t n = 0; n < len && k < size; ++n, ++k) {
            if (l.size() <= col + n) l.resize(col + n + 1, ' ');
            const char c = char(data[k]);
            l[col + n] = c == '\n' ? ' ' : c;
        }
    }
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

void write_text(const char* name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

void require_finite(const double* v, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) std::abort();
}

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
    ctx.element.AINV = AINV_EXACT;
    scale_plate_table(ctx);
    const std::size_t pick = data[0] % 6;
    try {
        if (pick < 2) {
            write_text("INPUTFILE", altered(kControlFiles[pick], data + 1, size - 1));
            rt::open(unit::CONTROL, "INPUTFILE");
            int ijoint = 0, ij2 = 0;
            run.NDES = 1;
            IDENT(ctx, ijoint, ij2);
        } else {
            write_text("slab1.dat", altered(kSlabFiles[pick - 2], data + 1, size - 1));
            run.NDES = 1;
            slabs.fndata(1) = "slab1.dat";
            rt::open(unit::SLABDATA, "slab1.dat");
            rt::open(unit::REPORT, "report.txt");
            INREAD(ctx, 1);
            require_finite(slab.XY.data(), slab.XY.size());
            require_finite(loads.ELQ.data(), loads.ELQ.size());
            require_finite(loads.PN.data(), loads.PN.size());
            DEFEDGE(ctx, 1);
            if (slab.IUZ <= 36) {
                rt::open(unit::SLABFACT, "slab1.fac", rt::Form::Unformatted, rt::Access::Sequential);
                rt::open(unit::SLABSOL, "slab1.sol", rt::Form::Unformatted, rt::Access::Direct, 22000);
                rt::open(unit::LOADSOL, "loadsol", rt::Form::Unformatted, rt::Access::Direct, 22000);
                DESKA(ctx, 1);
            }
        }
    } catch (const rt::Failure&) {
        // An input error, an unreadable field or a singular plate: the run would end here.
    }
    rt::close_all();
    return 0;
}
