#include "slabrun/contact.hpp"

#include "analysis/contact.hpp"
#include "analysis/slab_model.hpp"
#include "slabrun/input_echo.hpp"
#include "slabrun/result_tables.hpp"

using rt::FArray;

void KONTAK(int IPOL, int IS, const FArray<double, 441>& WN) {
    FArray<double, 3> R;
    RESULT(R);
    ContactHooks hooks;
    hooks.control_print = [IPOL, IS, &WN](const FArray<double, 445>& X) {
        WRINFO(IS);
        FORCE(X, slab.TCOEF, slab.TGRAD, WN, 0, IS, IPOL);
    };
    contact_solution(IS, WN, R, hooks);
}

void RESULT(FArray<double, 3>& R) { load_resultant(R); }
