// The input echo page of a slab: composed while the slab's model is in memory, kept as one
// record of the echo file (unit 70) and copied into the report (unit 4) later.
#pragma once

// Lines of slabnet's page (slabrun's is shorter); the last one holds the number of used lines
// in columns 1 to 3.
constexpr int MXLINE = 150;
// Characters per line.
constexpr int ECHO_WIDTH = 120;

// The body both programs' INFO share: composes the input echo page of slab IDES from the working
// model and the slab tables, MXLINE lines (at most 150), with the joint-side table when
// JOINT_SIDES (IJOINT: 0 edge-node joints, otherwise dowels), and writes it as record IDES of
// unit 70.
void compose_echo_page(int IDES, int mxline, int IJOINT, bool joint_sides);

// The body both programs' WRINFO share: appends the stored page of MXLINE lines of slab IDES to
// the report: three empty lines, then the used lines.
void write_echo_page(int IDES, int mxline);
