#include "slabnet/settings_file.hpp"

#include <string>

#include "model/joint_data.hpp"
#include "model/limits.hpp"
#include "model/run_settings.hpp"
#include "model/slab_tables.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"
#include "runtime/units.hpp"
#include "slabnet/control_file.hpp"

namespace {

constexpr const char* kReal = "(TR10,F10.0)";
constexpr const char* kInt = "(TR10,I5)";

using rt::str;

[[noreturn]] void reject(int block, const std::string& what) {
    rt::bad_input("settings file \"" + rt::file_name(unit::SETTINGS) + "\", dowel block " + str(block) + ": " + what);
}

// Reads the settings file line by line, counting the lines for the messages.
class SettingsReader {
public:
    // A line whose end of file ends the run.
    template <typename T>
    void required(const char* fmt, T& v) {
        ++line_;
        rt::read_fmt(unit::SETTINGS, fmt, v);
    }
    // A line whose end of file ends the reading quietly: false there, v unchanged. An
    // unreadable field still ends the run.
    template <typename T>
    bool optional(const char* fmt, T& v) {
        ++line_;
        T read{};
        std::string why;
        switch (rt::read_fmt_status_targets(unit::SETTINGS, fmt, rt::make_targets(read), &why)) {
            case rt::ReadStatus::Ok:
                v = read;
                return true;
            case rt::ReadStatus::End:
                return false;
            case rt::ReadStatus::Error:
                break;
        }
        rt::io_error(unit::SETTINGS, why + ", line " + str(line_));
    }

    // The number of the line read last.
    int line() const { return line_; }

private:
    int line_ = 0;
};

// Where a side's explicit dowels were last given: the block, its lines, the side it named and
// its IQIN.
struct GivenBy {
    int block = 0, first = 0, last = 0, s = 0, l = 0, iqin = 0;
};

std::string side_text(int s, int l) { return "side " + str(l) + " of slab " + str(s); }

std::string block_text(const GivenBy& g) {
    return "dowel block " + str(g.block) + " (lines " + str(g.first) + "-" + str(g.last) + ")";
}

// A block that gives the dowels of a joint side that an earlier block gave already: both are
// taken as read, the later one winning; says so once for each earlier block it overrides. The
// edge-node model uses neither block's dowels, so there it says only that.
void warn_given_again(const GivenBy& now, const GivenBy& before, int b, int lo, int ijoint) {
    std::string outcome;
    if (ijoint == 0) {
        outcome = "; the joints are edge-node joints (IJOINT = 0), so the dowel counts, positions and forces of "
                  "neither block are used";
    } else {
        outcome = "; the later block wins: its dowel count and positions replace the earlier ones on both sides";
        // The earlier block's forces on the facing side: all of its forces with IQIN above 0, those
        // of the side it named with IQIN below 0.
        const bool before_on_facing = before.iqin > 0 || (before.iqin < 0 && before.s == b && before.l == lo);
        if (now.iqin > 0) {
            outcome += ", and its forces (opposite on the facing side)";
        } else if (now.iqin < 0) {
            outcome += ", and its forces on " + side_text(now.s, now.l) + " only";
            if (before_on_facing) outcome += "; " + side_text(b, lo) + " keeps the forces of the earlier block";
        } else if (before.iqin != 0) {
            outcome += "; the forces of the earlier block stay, as this one gives none";
        }
    }
    rt::warning("settings file \"" + rt::file_name(unit::SETTINGS) + "\", " + block_text(now) +
                ": it gives the dowels of " + side_text(now.s, now.l) + " and " + side_text(b, lo) +
                ", which " + block_text(before) + " gave already (naming " + side_text(before.s, before.l) + ")" +
                outcome);
}

// A block's slab, side and count, and the neighbour its joint needs.
void check_block(RunContext& ctx, int block, int s, int l, int n) {
    SlabTables& slabs = ctx.slabs;
    RunSettings& run = ctx.run;
    const int ndes = run.NDES;
    if (s < 1 || s > ndes) reject(block, "slab number " + str(s) + ", must be 1 to NDES = " + str(ndes));
    if (l > lim::MXSID) reject(block, "side " + str(l) + " of slab " + str(s) + ", must be 1 to 4");
    if (n > lim::MXJP) reject(block, "dowel count " + str(n) + " on side " + str(l) + " of slab " + str(s) +
                                         ", must be at most " + str(lim::MXJP));
    const int b = slabs.NEIGH(s, l);
    if (b < 1 || b > ndes)
        reject(block, "side " + str(l) + " of slab " + str(s) + " has no neighbour (NEIGH(" + str(s) + "," + str(l) +
                          ") = " + str(b) + "), so its dowels join nothing");
    if (slabs.ITYPE(s, l) == 0)
        rt::warning("settings file \"" + rt::file_name(unit::SETTINGS) + "\", dowel block " + str(block) + ": side " +
                    str(l) + " of slab " + str(s) + " is no joint (ITYPE(" + str(s) + "," + str(l) +
                    ") = 0), so its dowels join nothing");
    else if (run.IJOINT == 0)
        rt::warning("settings file \"" + rt::file_name(unit::SETTINGS) + "\", dowel block " + str(block) +
                    ": the joints are edge-node joints (IJOINT = 0), so the block's dowel positions and forces "
                    "are not used (its KAPX and RAPX are)");
}

// The tolerances of the coupled contact passes and of the joints, which a run of several slabs
// iterates to: at 0 or below no pass or step could ever meet them.
void check_tolerances(const RunContext& ctx, const rt::FArray<double, 5>& XINI) {
    if (ctx.run.NDES <= 1) return;
    const char* names[2] = {"TST", "XTOL"};
    const char* what[2] = {"the relative tolerance of the coupled contact passes",
                           "the relative tolerance of the joint mismatch"};
    for (int k = 1; k <= 2; ++k) {
        if (XINI(k) > 0.0) continue;
        rt::bad_input("settings file \"" + rt::file_name(unit::SETTINGS) + "\", line " + str(k) + ": " + names[k - 1] +
                      " = " + rt::message_number(XINI(k)) + ", " + what[k - 1] +
                      " must be above 0 in a run of several slabs (NDES = " + str(ctx.run.NDES) + ")");
    }
}

}  // namespace

void READINI(RunContext& ctx, rt::FArray<double, 5>& XINI, rt::FArray<int, lim::MXDES, lim::MXSID>& IDOW,
             rt::FArray<double, lim::MXDES, lim::MXSID, lim::MXJP>& RDOW, rt::FArray<int, lim::MXDES>& INERTRN, int& IRW) {
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    RunSettings& run = ctx.run;
    rt::open(unit::SETTINGS, "MURVELT.INI");
    SettingsReader in;
    for (int k = 1; k <= 5; ++k) in.required(kReal, XINI(k));
    in.required(kReal, run.ALPMAX);
    in.required(kReal, run.CBLEND);
    check_tolerances(ctx, XINI);

    if (in.optional(kInt, IRW)) {
        rt::FArray<GivenBy, lim::MXDES, lim::MXSID> given{};
        for (int block = 1;; ++block) {
            int s = 0, l = 0, n = 0;
            if (!in.optional(kInt, s) || s == 0) break;
            const int first = in.line();
            if (!in.optional(kInt, l) || l < 1) break;
            if (!in.optional(kInt, n) || n < 1) break;
            check_block(ctx, block, s, l, n);
            if (!in.optional(kInt, run.KAPX)) break;
            in.required(kReal, run.RAPX);
            if (!in.optional(kInt, run.IQIN)) break;

            double pos[lim::MXJP];
            bool complete = true;
            for (int j = 1; j <= n && complete; ++j) {
                complete = in.optional(kReal, pos[j - 1]);
                if (complete && run.IQIN != 0) complete = in.optional(kReal, joints.QDOW(s, l, j));
            }
            if (!complete) break;

            // The facing side gets the same positions and, with IQIN above 0, the opposite forces.
            const int b = slabs.NEIGH(s, l);
            const int lo = facing_side(l);
            const GivenBy now{block, first, in.line(), s, l, run.IQIN};
            const GivenBy& before = given(s, l);
            if (before.block != 0) warn_given_again(now, before, b, lo, run.IJOINT);
            const GivenBy& facing = given(b, lo);
            if (facing.block != 0 && facing.block != before.block) warn_given_again(now, facing, b, lo, run.IJOINT);
            given(s, l) = now;
            given(b, lo) = now;
            for (int j = 1; j <= n; ++j) {
                RDOW(s, l, j) = pos[j - 1];
                RDOW(b, lo, j) = pos[j - 1];
                if (run.IQIN > 0) joints.QDOW(b, lo, j) = -joints.QDOW(s, l, j);
            }
            IDOW(s, l) = n;
            IDOW(b, lo) = n;
            INERTRN(s) = 1;
            INERTRN(b) = 1;
        }
    }
    rt::close(unit::SETTINGS);
}
