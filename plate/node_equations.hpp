// Node equations of the plate system: the block row of one mesh node in upper-band storage and
// its rows of every right-hand side (both programs' SETEQ share this assembly).
#pragma once

#include <vector>

#include "model/limits.hpp"
#include "model/run_context.hpp"
#include "runtime/farray.hpp"

// Assembles ctx.plate.KB and PX of node K from the class matrices in "xs13": KB(i, j) the
// coefficient of the node's equation i at the unknown j-1 places after it, PX column 1 the
// external load and 1+IEQ(n) a unit pressure at node n; assembled_diagonal the diagonal of each
// row before the removed DOFs and the rigid-body support set it to 1.0. MAXV(e) is the largest
// coverage code of element e. With IRES >= 1 only the external load column is built, unless
// plate.all_columns is set; plate.quiet keeps the trace lines off unit 8.
// Context: reads slab (IEQ, IRES, NBAND, NN, XY); loads (IDRUH, INOD, PN, QUZ); plate (all_columns,
//   quiet); writes plate (KB, PX, assembled_diagonal); element (KFCL); files by unit.
void assemble_node_equations(RunContext& ctx, int K, const rt::FArray<int, lim::MXPRV>& MAXV);

// The external load column of the whole plate system as the node equations assemble it from the
// loads in ctx.loads, 6 values per block in block order, without trace lines; the class
// matrices of the mesh must be in "xs13".
// Context: reads slab, loads; writes plate (KB, PX, assembled_diagonal); element (KFCL); files by unit.
std::vector<double> external_load_column(RunContext& ctx);

// Assembly of the equations of node K of slab IDES into ctx.plate (a program's SETEQ).
// Context: reads slab, loads; writes plate (KB, PX, assembled_diagonal).
using NodeAssembly = void (*)(RunContext& ctx, int IDES, int K, const rt::FArray<int, lim::MXPRV>& MAXV);
