// Joint layouts the joint routines cannot take, found before the analysis starts.
#pragma once

// Ends the run with an input error when the two sides of an edge-node joint do not meet node for
// node, or when the settings ask for a constraint row with fewer than two joint force variables.
void check_joint_layout(int IJOINT);
