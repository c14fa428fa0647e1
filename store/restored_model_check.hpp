// The stored slab model a restart restores, checked against the slab data file just read before
// any of it is used: a damaged or foreign model ends the run with an input error naming the file
// and what differs.
#pragma once

#include <string>

#include "model/run_context.hpp"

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

// What a value that is not finite is, for the messages: "is infinite" or "is not a number".
std::string not_finite_text(double v);
