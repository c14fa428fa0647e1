// The files of a slabrun run: the result files in the result directory, and the check that
// no name the run writes reaches an input or another file of the run.
#pragma once

#include <array>

#include "model/run_context.hpp"

// A result file in the result directory: its unit, its name there and what it holds.
struct ResultFile {
    int unit;
    const char* name;
    const char* role;
};

// The result files in the order the run opens them.
extern const std::array<ResultFile, 5> kResultFiles;

// Ends the run with an input error naming both names when a name the run writes (the run
// log, the result directory and its result files, the work files, the slab's SLABFACT and
// SLABSOL files, the scratch and trace files) reaches an input ("INPUTFILE.TXT",
// "VEHICLE.TXT", the slab data file) or another of them, also through the result directory
// before it is made (it is taken as the folder it will be). Called before anything is made or
// opened for writing.
// Context: reads run (FN37, FN40, FN50, FN60, FN70, OUTNAME); slabs (FNDATA, FNFACT, FNSOL).
void check_run_file_clashes(RunContext& ctx);
