// No file that a run writes may be reached under a second name of the run: two spellings,
// a symbolic link or a hard link of one file would let one destroy the other, or an input.
#pragma once

#include <string>
#include <vector>

#include "model/run_context.hpp"

// What a file is to the run. Files that are only read may be one file; slabs may share a
// slab data file, a SLABFACT file or a SLABSOL file.
enum class RunFileKind { Written, Input, SlabData, SlabFact, SlabSol };

struct RunFileName {
    std::string name;  // as the run opens it (trailing blanks are dropped)
    std::string role;  // what the file is to the run, for the message
    RunFileKind kind;
};

// Ends the run with an input error "<source>: ..." naming both names and their roles when two
// names of the list reach one file that the run writes, now or once the run has made its result
// directory. Names are compared by the file they reach (device and inode) or, for a file not
// made yet, by the path it would be made at. Called before any file is opened for writing.
void check_file_clashes(const std::string& source, const std::vector<RunFileName>& files);

// The five work files of the control file (FN37 to FN70), written.
// Context: reads run (FN37, FN40, FN50, FN60, FN70).
void add_work_files(RunContext& ctx, std::vector<RunFileName>& files);

// The fixed scratch and trace names both programs write: "xs10", "xs13", "xs15", "xs16",
// "xs17", "load.dat", "subg.dat" and "fort.8".
void add_scratch_and_trace_files(std::vector<RunFileName>& files);

// slabnet's files: the slabs' files, the report, the work, scratch and trace files, the
// joint files and the two inputs of fixed name, checked as above with the control file
// "INPUTFILE" named.
// Context: reads run (FN37, FN40, FN50, FN60, FN70, NDES, OUTNAME); slabs (FNDATA, FNFACT, FNSOL).
void check_file_clashes(RunContext& ctx);
