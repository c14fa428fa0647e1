// The plate files a run takes from an earlier run (the factor file SLABFACT, the plate-solution
// file SLABSOL, the load-solution file LOADSOL) are used only when they belong to the plate the
// slab data file describes now: their values must be there and finite, the factor must be that of
// the plate's equations as assembled now, and every stored solution used must be one the plate
// gives. A file that fails ends the run with an input error naming the file, the record where it
// can, and what differs.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "model/run_context.hpp"

// The three kinds of stored plate file.
enum class PlateFile { Factor, Solutions, LoadSolution };

// Ends the run: file KIND of slab IDES is "damaged" (DAMAGED: missing values, values that are not
// finite), or its values are finite but are not those of this plate: the factor "is not the factor
// of this plate", solutions "do not solve this plate", either "(damaged, or made for another
// plate)" since the two cannot be told apart. AT names the record or block (may be empty), WHAT
// says what differs. The remedy depends on the path: a restart (first restart flag set) or the
// reuse switch IRES.
// Context: reads slabs (IREA); files by unit (the name of the file).
[[noreturn]] void refuse_plate_file(RunContext& ctx, int IDES, PlateFile kind, const std::string& at, bool damaged,
                                    const std::string& what);

// Ends the run ("damaged") when file KIND holds fewer than RECORDS records.
// Context: reads slabs (IREA); files by unit.
void require_records(RunContext& ctx, int IDES, PlateFile kind, int records);

// What is wrong with a stored factor file: nothing (WHAT empty), or, DAMAGED or not this plate's,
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

// The file and record that hold the stored solution of load column COLUMN of slab IDES: the
// load-solution file's record IDES for the external load (column 1), the plate-solution file's
// record COLUMN for the others; and "record N (the unit pressure at node k)" for the messages.
// Context: reads slab (NNS); joints (NODEDG).
PlateFile solution_file(int column);
int solution_record(int IDES, int column);
std::string solution_record_text(RunContext& ctx, int IDES, int column);

// Reads records FIRST..LAST of the plate-solution file (6 * NNS values each), reads that do not
// count towards the unit's record cache, and hands each to EACH(record, values): a check reads
// every record once more than the run, which should not make the run keep them all in memory.
// Context: reads slab (NNS); files by unit.
void each_stored_solution(RunContext& ctx, int first, int last, const std::function<void(int, const double*)>& each);

// Ends the run ("damaged", naming the file, the record and the unknown) when one of the 6 * NNS
// values of the stored solution X of load column COLUMN is not finite.
// Context: reads slab (NNS); joints (NODEDG); slabs (IREA); files by unit.
void require_finite_solution(RunContext& ctx, int IDES, int column, const double* x);

// How the stored solution STORED of load column COLUMN differs from FRESH, the solution the
// slab's plate gives for it: "it holds only zeros, where this plate moves under ..." or, at the
// value that differs most for its kind (w, w,x, ... w,yy; relative to the largest value of that
// kind of FRESH), "its w at node n is A where this plate gives B under ..." with digits enough to
// tell A from B, and that relative difference.
// Context: reads slab (NNS); joints (NODEDG).
std::string solution_difference(RunContext& ctx, int IDES, const double* stored, const double* fresh, int column);
