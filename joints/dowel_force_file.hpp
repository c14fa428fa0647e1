// The dowel-force file "SPIN_S.DAT": dowel forces kept between runs.
#pragma once

// IMODE 0 reads the file into QDOW, 1 writes QDOW to it.
void R_W_SPIN_SILY(int IMODE);
