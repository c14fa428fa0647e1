// The plate files a run takes from an earlier run (the factor file SLABFACT, the plate-solution
// file SLABSOL, the load-solution file LOADSOL) are used only when they belong to the plate the
// slab data file describes now: their values must be there and finite, the factor must be that of
// the plate's equations as assembled now, and each solution checked must be the one the plate
// gives. A file that fails ends the run with an input error naming the file, the record and what
// differs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/run_context.hpp"

// The three kinds of stored plate file.
enum class PlateFile { Factor, Solutions, LoadSolution };

// Ends the run: file KIND of slab IDES is "damaged" (DAMAGED) or "made for another plate"; AT
// names the record or block (may be empty), WHAT says what differs. The remedy depends on the
// path: a restart (first restart flag set) or the reuse switch IRES.
// Context: reads slabs (IREA); files by unit (the name of the file).
[[noreturn]] void refuse_plate_file(RunContext& ctx, int IDES, PlateFile kind, const std::string& at, bool damaged,
                                    const std::string& what);

// Ends the run ("damaged") when file KIND holds fewer than RECORDS records.
// Context: reads slabs (IREA); files by unit.
void require_records(RunContext& ctx, int IDES, PlateFile kind, int records);

// What is wrong with a stored factor file: nothing (WHAT empty), or, DAMAGED or of another plate,
// at block AT (may be empty) what differs.
struct FactorFault {
    bool damaged = false;
    std::string at, what;
};

// Reads the stored factor (unit 25) whole into FILE and checks that it holds exactly NNS framed
// blocks of 6 x 138 finite values with non-zero pivots; block b's values start at
// FILE[factor_block_offset(b)]. Context: reads slab (NNS); files by unit.
FactorFault read_factor_file(RunContext& ctx, std::vector<unsigned char>& file);
std::size_t factor_block_offset(int b);

// "w,x at node n" for unknown e (0-based) of the plate system (block numbers are node numbers
// on the whole mesh).
std::string unknown_text(int e);

// What a load column is: the external load (column 1), a unit pressure (column 1 + block
// number) or a unit force at an edge node (column NNS + 1 + m); its text for the messages.
// Context: reads slab (NNS); joints (NODEDG).
std::string load_column_text(RunContext& ctx, int IDES, int column);

// Compares the stored solution STORED (6 * NNS values, record AT of file KIND) of load column
// COLUMN with the solution FRESH that the slab's plate gives for it now, computed by the same
// elimination: "damaged" when a stored value is not finite, or all are zero where the fresh
// solution is not; "made for another plate" when a value differs by more than rounding from the
// fresh one (relative to the largest value of its kind: w, w,x, ... w,yy).
// Context: reads slab (NNS); joints (NODEDG); slabs (IREA); files by unit.
void compare_plate_solution(RunContext& ctx, int IDES, const double* stored, const double* fresh, int column,
                            PlateFile kind, const std::string& at);
