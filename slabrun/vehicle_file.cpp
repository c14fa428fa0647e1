#include "slabrun/vehicle_file.hpp"

#include <cmath>
#include <string>

#include "analysis/load_tables.hpp"
#include "analysis/slab_model.hpp"
#include "analysis/slab_tables.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"
#include "slabrun/vehicle_pass.hpp"

void VEHICLE() {
    vpass.NVEH = 0;
    rt::open(kVehicleFile, "VEHICLE.TXT");
    std::string header;
    for (int l = 1; l <= 3; ++l) rt::read_fmt(kVehicleFile, "(A)", header);
    for (int l = 1; l <= lim::MXVEH; ++l) {
        int K = 0;
        double v[4] = {0, 0, 0, 0};
        const rt::ReadStatus st = rt::read_fmt_status(kVehicleFile, "(I2,TR3,4F10.0)", K, v[0], v[1], v[2], v[3]);
        if (st != rt::ReadStatus::Ok) break;
        if (K == 0) continue;
        ++vpass.NVEH;
        for (int j = 1; j <= 4; ++j) vpass.VEH(vpass.NVEH, j) = v[j - 1];
    }
}

bool wheel_on_slab(int IS, int IPOL, int i) {
    const double x0 = slabs.XY0(IS, 1), y0 = slabs.XY0(IS, 2);
    const double x = vpass.POS(IPOL, 1) + vpass.VEH(i, 1);
    const double y = vpass.POS(IPOL, 2) + vpass.VEH(i, 2);
    return x >= x0 && x <= x0 + slab.LX && y >= y0 && y <= y0 + slab.LY;
}

void XSUB_LOAD(int IS, int IPOL) {
    int n = 0;
    if (loads.IDRUH <= 10) {
        for (int i = 1; i <= vpass.NVEH; ++i) {
            if (!wheel_on_slab(IS, IPOL, i)) continue;
            // The run's input checks keep one circle free for the self-weight.
            if (n + 1 >= lim::MXKR)
                rt::bad_input("\"VEHICLE.TXT\": more than " + std::to_string(lim::MXKR - 1) +
                              " wheels stand on the slab at load position " + std::to_string(IPOL));
            ++n;
            loads.CIRC(1, n) = vpass.POS(IPOL, 1) + vpass.VEH(i, 1);
            loads.CIRC(2, n) = vpass.POS(IPOL, 2) + vpass.VEH(i, 2);
            loads.CIRC(3, n) = vpass.VEH(i, 3);
            loads.CIRC(4, n) = vpass.VEH(i, 4);
        }
    }
    ++n;
    loads.CIRC(1, n) = 0.5 * slab.LX;
    loads.CIRC(2, n) = 0.5 * slab.LY;
    loads.CIRC(3, n) = std::sqrt(slab.LX * slab.LX + slab.LY * slab.LY);
    loads.CIRC(4, n) = vpass.GAMMA * slab.H;
    loads.NLOAD = n;
}
