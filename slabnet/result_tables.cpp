#include "slabnet/result_tables.hpp"

#include "analysis/result_tables.hpp"
#include "analysis/slab_model.hpp"
#include "joints/joint_data.hpp"

void FORCE(const rt::FArray<double, 445>& PSOL, double TCOEF, double TGRAD,
           const rt::FArray<double, 441>& WN, int IFIN, int IS) {
    write_table_heading(IS, IFIN);
    node_values(PSOL, TCOEF, TGRAD, IS, joints.NEDGN(IS));
    for (int m = 1; m <= slab.IUZ; ++m) write_node_row(4, m, PSOL, WN, IFIN);
    extreme_moments();
    write_extreme_moments(4, IS);
}
