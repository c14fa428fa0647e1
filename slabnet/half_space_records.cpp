// slabnet's half-space records: the record assignment of every slab pair with its printed table,
// and the flexibility computation that leaves its trace in "subg.dat".
#include "analysis/half_space_records.hpp"
#include "analysis/run_settings.hpp"
#include "analysis/slab_interaction.hpp"
#include "analysis/slab_tables.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "slabnet/half_space_records.hpp"

namespace {
constexpr int kReport = 4;
}

void ZAPIS() {
    slabs.IZAP = 1;
    slabs.ISZAP(1, 1, 1) = 1;
    slabs.ISZAP(1, 1, 2) = 0;
    slabs.ISZAP(1, 1, 3) = 0;
    slabs.IZAPSU(1, 1) = 1;
    slabs.IZAPSU(1, 2) = 1;
    int mb = 1;
    const int ndes = run.NDES;
    for (int I = 1; I <= ndes; ++I) {
        for (int J = 1; J <= ndes; ++J) {
            if (I == 1 && J == 1) continue;
            if (I > mb) mb = I;
            if (J > mb) mb = J;
            // The pairs are searched in the order they were assigned, so the first match is the
            // pair that owns the record.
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

    for (int I = 1; I <= ndes; ++I)
        for (int J = 1; J <= ndes; ++J)
            rt::write_list(kReport, "I,J,ISZAP:", I, J, slabs.ISZAP(I, J, 1), slabs.ISZAP(I, J, 2),
                           slabs.ISZAP(I, J, 3));
    rt::write_list(kReport, "IZAP=", slabs.IZAP);
    for (int r = 1; r <= slabs.IZAP; ++r)
        rt::write_list(kReport, "I,IZAPSU(I,1:2):", r, slabs.IZAPSU(r, 1), slabs.IZAPSU(r, 2));
}

void POLPRS(int IS) {
    rt::open(kPressureShapeTrace, "subg.dat");
    compute_flexibility_records(IS);
    rt::close(kPressureShapeTrace);
}
