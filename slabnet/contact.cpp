#include "slabnet/contact.hpp"

#include "analysis/contact.hpp"
#include "analysis/slab_model.hpp"
#include "joints/dowel_deflections.hpp"
#include "joints/joint_data.hpp"
#include "joints/joint_report.hpp"
#include "slabnet/input_echo.hpp"
#include "slabnet/result_tables.hpp"

using rt::FArray;

void KONTAK(int IS, int IJOINT, const FArray<double, 441>& WN) {
    FArray<double, 3> R;
    RESULT(R, IS);
    ContactHooks hooks;
    hooks.nedge = joints.NEDGN(IS);
    if (IJOINT > 0)
        hooks.before_output = [IS](const FArray<double, 445>& X) {
            const int N = slab.IUZ;
            WDOWQTEM(IS, X(N + 1), X(N + 2), X(N + 3), slab.TCOEF, slab.TGRAD);
        };
    hooks.control_print = [IS, IJOINT, &WN](const FArray<double, 445>& X) {
        WRINFO(IS);
        FORCE(X, slab.TCOEF, slab.TGRAD, WN, 0, IS);
        LINKFORC(IS, IJOINT);
    };
    contact_solution(IS, WN, R, hooks);
}

void RESULT(FArray<double, 3>& R, int IDES) {
    load_resultant(R);
    const double XC = slab.LX * 0.5, YC = slab.LY * 0.5;
    for (int k = 1; k <= joints.NEDGN(IDES); ++k) {
        const int n = joints.NODEDG(IDES, k);
        const double F = joints.QOKRAJ(IDES, joints.KSIDE(IDES, k), joints.KPOS(IDES, k));
        R(1) += F;
        R(2) += (slab.XY(1, n) - XC) * F;
        R(3) += (slab.XY(2, n) - YC) * F;
    }
}
