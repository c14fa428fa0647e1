#include "slabrun/fatigue_law.hpp"

#include <cmath>

#include "runtime/format.hpp"
#include "model/unit_numbers.hpp"

void PREJEZDY(double XSIG, double FCT, int& N_C) {
    const double e = 16.61 - 17.61 * (XSIG / FCT);
    double XNC = std::pow(10.0, e);
    if (XNC > 1.0e8) XNC = 1.0e8;
    // Only a value in 0 .. 1.0D8 is converted: NaN (no number from the law) allows no pass.
    if (XNC >= 0.0 && XNC <= 1.0e8) {
        N_C = static_cast<int>(XNC);
        if (N_C > 9999999) N_C = 9999999;
    } else {
        N_C = 0;
    }
    rt::write_list(unit::RUNLOG, "XSIG,XNC,N_C ...", XSIG, XNC, N_C);
}
