// A restart takes a slab's model, half-space record or contact solution from the kept work
// files. These checks make sure what is read back belongs to the slab and cannot size a loop or
// index a table beyond the model: a damaged or foreign work file ends the run with an input
// error naming the file and what differs.
#pragma once

#include <string>

#include "model/limits.hpp"
#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// The slab the slab data file just read describes, prepared as a plate solution prepares it (its
// loads distributed, its element tables and shape classes built), kept before the stored model
// replaces it in the working model.
struct ModelAsRead {
    SlabModel slab;
    LoadTables loads;
};

// Prepares the plate of slab IS from the slab data file just read, quietly (prepare_plate_quietly,
// which leaves the class matrices in "xs13"), and keeps it in M; SLABSAVE must hold the slab's
// record. Reads of the context: slab, loads, run (FN40), slabs; writes what the preparation sets.
void keep_model_as_read(RunContext& ctx, int IS, ModelAsRead& m);

// The model of slab IS just restored from SLABSAVE, checked whole before any of it is used: its
// grid, mesh, free edges, thickness and material must be those of the slab data file, every
// table that a run reads as an index, count or offset (block numbers, node types, node-star
// offsets, element keys and classes and their counts) must be the one the slab data file gives,
// and its loads must be finite. Reads of the context: slab, loads, run (FN40), slabs (FNDATA).
void check_restored_model(RunContext& ctx, int IS, const ModelAsRead& m);

// The loads of the model just restored against those the slab data file describes (M), both as
// distributed on this mesh: the external load column of the plate and the resultant must agree
// to 1e-9 of their largest value of a kind; otherwise the run ends with an input error naming
// the slab data file, the stored model, the load that differs and its two values. AT tells where
// the loads come from beyond the slab data file ("" in slabnet; slabrun's load position).
// Reads of the context: slab, loads, run (FN40), slabs (FNDATA); writes loads back as restored.
void check_restored_loads(RunContext& ctx, int IS, const ModelAsRead& m, const std::string& at);

// The plate of slab IS: solved anew (DESKA), or with the first restart flag set the stored model
// restored from SLABSAVE, checked against the slab data file just read (model and loads; AT as in
// check_restored_loads), its stored plate solutions checked against its plate
// (check_plate_files), and given that file's thermal coefficient and gradient. The scratch file
// "xs13" that the check makes is removed after it, also when the check refuses.
// Context: writes slab (TCOEF, TGRAD and what the solution or the restored record sets); element;
// files by unit.
void solve_or_restore_plate(RunContext& ctx, int IS, const std::string& at = "");

// What a value that is not finite is, for the messages: "is infinite" or "is not a number".
std::string not_finite_text(double v);
