#include "slabrun/half_space_records.hpp"

#include <algorithm>

#include "analysis/half_space_records.hpp"
#include "analysis/run_settings.hpp"
#include "analysis/slab_interaction.hpp"
#include "analysis/slab_tables.hpp"
#include "runtime/units.hpp"

void ZAPIS() {
    slabs.IZAP = 1;
    slabs.ISZAP(1, 1, 1) = 1;
    slabs.ISZAP(1, 1, 2) = 0;
    slabs.ISZAP(1, 1, 3) = 0;
    slabs.IZAPSU(1, 1) = 1;
    slabs.IZAPSU(1, 2) = 1;
    const int ndes = run.NDES;
    for (int I = 1; I <= ndes; ++I) {
        for (int J = 1; J <= ndes; ++J) {
            if (I == 1 && J == 1) continue;
            // Earlier pairs are searched among the slabs up to the larger of the pair's two.
            const int mb = std::max(I, J);
            bool done = false;
            for (int K = 1; K <= mb && !done; ++K) {
                if (slabs.IDTYP(K) != slabs.IDTYP(I)) continue;
                for (int L = 1; L <= mb && !done; ++L) {
                    if (K == I && L == J) {
                        slabs.IZAP += 1;
                        slabs.ISZAP(I, J, 1) = slabs.IZAP;
                        slabs.ISZAP(I, J, 2) = 0;
                        slabs.ISZAP(I, J, 3) = 0;
                        slabs.IZAPSU(slabs.IZAP, 1) = I;
                        slabs.IZAPSU(slabs.IZAP, 2) = J;
                        done = true;
                    } else if (slabs.IDTYP(L) == slabs.IDTYP(J)) {
                        int fx = 0, fy = 0;
                        if (pair_offsets_match(I, J, K, L, fx, fy)) {
                            slabs.ISZAP(I, J, 1) = slabs.ISZAP(K, L, 1);
                            slabs.ISZAP(I, J, 2) = fx;
                            slabs.ISZAP(I, J, 3) = fy;
                            done = true;
                        }
                    }
                }
            }
        }
    }
}

void POLPRS(int IS) {
    rt::open(kPressureShapeTrace, "subg.dat");
    compute_flexibility_records(IS);
    rt::close_delete(kPressureShapeTrace);
}
