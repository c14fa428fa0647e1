// The plate files a run takes from an earlier run (the factor file SLABFACT, the plate-solution
// file SLABSOL, the load-solution file LOADSOL) are used only when they belong to the plate the
// slab data file describes now: their values must be there and finite, the factor must be that of
// the plate's equations as assembled now, and every stored solution used must be one the plate
// gives. A file that fails ends the run with an input error naming the file, the record where it
// can, and what differs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/run_context.hpp"
#include "plate/node_equations.hpp"

// Restart (first restart flag set): every stored plate solution of slab IDES that the run uses,
// its load-solution record and SLABSOL records 2..NCOL, checked against the plate of the restored
// model, assembled anew with NCOL load columns from the class matrices in "xs13", without trace
// lines or prints, with the stored factor where it is that plate's, else with the plate
// eliminated in memory. With CHECK_ONCE only at the first call of the run.
// Context: reads slab, loads, joints (NODEDG), slabs (IREA); writes element, plate (all_columns,
//   quiet while it assembles); files by unit.
void check_stored_solutions(RunContext& ctx, int IDES, int ncol, NodeAssembly seteq, bool check_once);

// "w,x at node n" for unknown e (0-based) of the plate system (block numbers are node numbers
// on the whole mesh).
std::string unknown_text(int e);

// The steps of the check that the block solver's reuse path (IRES >= 1) takes on its way.
namespace plate_solver {

// The combinations of the stored unit-load solutions that check them.
constexpr int kCombinations = 2;

// The stored unit-load solutions a run uses (SLABSOL records 2..NCOL), weighted into
// combinations of all of them (plate/stored_plate_files.cpp says how they are checked); the
// assembly forms the same combinations of their loads.
struct StoredCombination {
    int ncol = 0;                               // load columns 2..ncol
    std::vector<double> weight[kCombinations];  // per load column, 1-based
    std::vector<double> sum[kCombinations];     // weighted sums of the stored solutions, 6 NNS values
};

// Whether the stored plate files still need their check: every call, or with ONCE the first of
// the run only (one slab whose plate and stored files stay the same from call to call).
// Context: reads work (the block solver's slot: plate_files_checked).
bool check_due(RunContext& ctx, bool once);
// The reuse path's stored files: the factor file read whole into FACTFILE, and SLABSOL holding
// the NCOL records; a damaged file ends the run.
// Context: reads slab (NNS); slabs (IREA); files by unit; writes work (the block solver's slot: FACTFILE).
void read_stored_files(RunContext& ctx, int IDES, int ncol);
// Combinations of NCOL load columns, empty; the stored solution X of load column C, every value
// of it finite (else the run ends), added to them.
// Context: reads slab (NNS).
StoredCombination start_combination(RunContext& ctx, int ncol);
// Context: reads slab (NNS, LX, LY); joints (NODEDG); slabs (IREA); files by unit.
void add_stored_solution(RunContext& ctx, int IDES, StoredCombination& comb, int c, const double* x);
// A probe of the assembled system: a vector z, scaled by the diagonal so that every unknown
// counts alike whatever the units, and the upper band of the assembled rows times z, with the
// sizes of the terms of each row.
struct Probe {
    std::vector<double> z, u, size;
};
// The probe of the assembled rows in KR, taken before the stored factor replaces them.
// Context: reads work (the block solver's slot: KR); slab (NBAND).
Probe probe_assembled(RunContext& ctx, int nns);
// The stored records of COMB (and with LOAD the stored load solution) checked against the factor
// in KR, the stored one when STORED_FACTOR; records that do not solve this plate end the run.
void check_records_with_factor(RunContext& ctx, int IDES, NodeAssembly seteq, const StoredCombination& comb,
                               bool load, bool stored_factor);

// What a check does with a stored factor that is not this plate's (damaged, or of another
// plate): the reuse path refuses it; a restart eliminates the plate anew and checks the stored
// solutions with that.
enum class ForeignFactor { Refuse, EliminateAnew };

// Reads the factor file whole into FACTFILE: whether it is read; a damaged one is refused under
// Refuse. Context: reads slab (NNS); slabs (IREA); files by unit; writes work (the block solver's slot:
// FACTFILE).
bool read_stored_factor(RunContext& ctx, int IDES, ForeignFactor policy);

// The check of the stored plate files, with the plate assembled in KR with the combinations of
// COMB: the stored factor (where FACTOR_READ) probed against the assembled rows, installed in KR
// (INSTALLED then runs) and compared; one that is not this plate's refused or the plate
// eliminated anew, as POLICY says; then the records of COMB (and with LOAD the stored load
// solution) checked against the factor in KR.
void check_factor_and_records(RunContext& ctx, int IDES, NodeAssembly seteq, const StoredCombination& comb,
                              bool factor_read, ForeignFactor policy, bool load,
                              const std::function<void()>& installed);

}  // namespace plate_solver
