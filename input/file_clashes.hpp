// No file that a run writes may be reached under a second name of the run: two spellings,
// a symbolic link or a hard link of one file would let one destroy the other, or an input.
#pragma once

#include "model/run_context.hpp"

// Ends the run with an input error naming both names and their parts when two file names of
// the control file, the fixed names of the run or an input file reach one file. Called before
// any file is opened for writing. Reads of the context: run (file names), slabs (FNDATA,
// FNFACT, FNSOL).
void check_file_clashes(RunContext& ctx);
