#include "report/input_echo.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "model/limits.hpp"
#include "model/load_tables.hpp"
#include "model/slab_model.hpp"
#include "model/slab_tables.hpp"
#include "model/joint_data.hpp"
#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

namespace {

constexpr int kTextWidth = 12;  // one joint position, (F12.6)

// Work tables of this file, owned by the run context.
struct InputEchoWork {
    char page[lim::MXLINE_MAX][ECHO_WIDTH];
    // Joint-side table: position texts of up to 4 joint sides.
    char positions[lim::MXSID][lim::MXJP][kTextWidth];
};
// An ECHOPAGE record is MXLINE lines of the page: 18000 bytes in slabnet, 7200 in slabrun.
static_assert(kSlabnetLimits.MXLINE * ECHO_WIDTH == 18000 && kSlabrunLimits.MXLINE * ECHO_WIDTH == 7200,
              "an echo page record holds MXLINE lines of 120 characters");

// Copies a composed line into the page at line L, blank-filled to the full width.
void put(RunContext& ctx, int L, std::string_view text) {
    auto& work = ctx.work.get<InputEchoWork>(WorkSlot::InputEcho);
    auto& page = work.page;
    assert(L >= 1 && L <= ctx.limits.MXLINE);
    char* line = page[L - 1];
    const std::size_t n = std::min(text.size(), std::size_t(ECHO_WIDTH));
    std::memcpy(line, text.data(), n);
    std::memset(line + n, ' ', std::size_t(ECHO_WIDTH) - n);
}

template <typename... A>
void put_fmt(RunContext& ctx, int L, std::string_view fmt, const A&... a) {
    put(ctx, L, rt::write_internal(ECHO_WIDTH, fmt, a...));
}

// A line whose items are counted at run time.
void put_items(RunContext& ctx, int L, std::string_view fmt, const rt::Items& items) {
    put(ctx, L, rt::write_internal_items(ECHO_WIDTH, fmt, items));
}

// The line positions v(1..n) of one direction: eight on the labelled line at L, the rest on a
// continuation line; returns the line after them.
int put_positions(RunContext& ctx, int L, std::string_view fmt, const double* v, int n) {
    put_fmt(ctx, L, fmt, rt::range(v, std::min(n, 8)));
    L += 1;
    if (n > 8) {
        put_fmt(ctx, L, "(TR10,8D13.5)", rt::range(v + 8, n - 8));
        L += 1;
    }
    return L;
}

// Grid division; returns the line after the section.
int put_division(RunContext& ctx, int L) {
    SlabModel& slab = ctx.slab;
    if (slab.INEROV == 0) {
        put_fmt(ctx, L, "(TR6,'ROVNOMERNE DELENI KONTAKTNI OBLASTI')");
        return L + 2;
    }
    put_fmt(ctx, L, "(TR6,'NEROVNOMERNE DELENI KONTAKTNI OBLASTI')");
    L += 2;
    L = put_positions(ctx, L, "(TR6,'RX =',8D13.5)", &slab.RX(1), slab.NX2);
    L += 1;
    L = put_positions(ctx, L, "(TR6,'RY =',8D13.5)", &slab.RY(1), slab.NY2);
    if (slab.NY2 > 8) L += 1;  // a blank line only after a continued RY
    return L;
}

// Positions of the joint points on the joint sides, one column per side.
int put_joint_sides(RunContext& ctx, int L, int IDES, int IJOINT) {
    auto& work = ctx.work.get<InputEchoWork>(WorkSlot::InputEcho);
    SlabTables& slabs = ctx.slabs;
    JointData& joints = ctx.joints;
    auto& positions = work.positions;
    int side[lim::MXSID];
    int k = 0, nmax = 0;
    for (int s = 1; s <= lim::MXSID; ++s) {
        if (slabs.ITYPE(IDES, s) == 0) continue;
        const int n = IJOINT == 0 ? joints.NEDGS(IDES, s) : slabs.NUMDOW(IDES, s);
        assert(n >= 0 && n <= lim::MXJP);
        for (int j = 1; j <= n; ++j) {
            const std::string text = rt::write_internal(kTextWidth, "(F12.6)", joints.VOSDOW(IDES, s, j));
            std::memcpy(positions[k][j - 1], text.data(), kTextWidth);
        }
        side[k++] = s;
        nmax = std::max(nmax, n);
    }
    if (k == 0) return L;

    put_fmt(ctx, L, "(TR6,'UMISTENI VYZTUZNYCH PRVKU NA HRANACH DESKY')");
    L += 2;
    rt::Items head;
    for (int c = 0; c < k; ++c) head.add(side[c]);
    put_items(ctx, L, "(TR10,'PRVEK C.',TR5,'HRANA:   ',4(TR5,I2,TR5))", head);
    L += 1;
    rt::Items row;
    for (int j = 1; j <= nmax; ++j) {
        L += 1;
        row.clear();
        row.add(j);
        for (int c = 0; c < k; ++c) row.add(std::string_view(positions[c][j - 1], kTextWidth));
        put_items(ctx, L, "(TR13,I2,TR15,4A12)", row);
    }
    return L + 2;
}

// The load description by load kind.
int put_loads(RunContext& ctx, int L) {
    SlabModel& slab = ctx.slab;
    LoadTables& loads = ctx.loads;
    put_fmt(ctx, L, "(TR6,'VSTUPNI UDAJE ZATIZENI')");
    L += 2;
    if (loads.IDRUH == 1) {
        put_fmt(ctx, L, "(TR6,'NACTENE UZLOVE SILY')");
        L += 1;
        put_fmt(ctx, L, "(TR17,'1',TR14,'2',TR14,'3',TR14,'4',TR14,'5')");
        return L + 2;
    }
    if (loads.IDRUH <= 0) {
        put_fmt(ctx, L, "(TR6,'INTENZITA ZATIZENI  Q=',F8.4)", loads.Q);
        L += 1;
        put_fmt(ctx, L, "(TR6,'ZATIZENI V OBLASTI  X1=',F8.4,'  X2=',F8.4)", loads.X1, loads.X2);
        L += 1;
        put_fmt(ctx, L, "(TR27,'Y1=',F8.4,'  Y2=',F8.4)", loads.Y1, loads.Y2);
        return L + 1;
    }
    // A last circle wider than half the slab diagonal is the self-weight; without any area
    // load there is neither a table nor a self-weight line.
    const int nload = loads.NLOAD;
    int nc = nload;
    if (nload > 0 && loads.CIRC(3, nload) > 0.5 * std::sqrt(slab.LX * slab.LX + slab.LY * slab.LY)) --nc;
    if (nc > 0) {
        put_fmt(ctx, L, "(TR6,'POCET KRUHOVYCH ZATAZENI = ',I5)", nc);
        L += 1;
        put_fmt(ctx, L, "(TR6,'CISLO   STRED X     STRED Y     POLOMER     INTENZITA ')");
        L += 1;
        for (int i = 1; i <= nc; ++i) {
            put_fmt(ctx, L, "(TR6,I3,TR3,F10.4,TR2,F10.4,TR2,F10.4,TR2,F10.4)", i, loads.CIRC(1, i), loads.CIRC(2, i),
                    loads.CIRC(3, i), loads.CIRC(4, i));
            L += 1;
        }
    }
    if (nc < nload) {
        L += 1;
        put_fmt(ctx, L, "(TR6,'ZATIZENI VLASTNI HMOTNOSTI :',F10.6)", loads.CIRC(4, nload));
        L += 2;
    }
    return L;
}

}  // namespace

void compose_echo_page(RunContext& ctx, int IDES, int IJOINT, bool joint_sides) {
    auto& work = ctx.work.get<InputEchoWork>(WorkSlot::InputEcho);
    SlabModel& slab = ctx.slab;
    auto& page = work.page;
    auto& positions = work.positions;
    std::memset(page, ' ', sizeof page);
    std::memset(positions, ' ', sizeof positions);

    put_fmt(ctx, 1, "('KONTAKT PRAVOUHLE DESKY S PRUZNYM HOMOGENNIM',' POLOPROSTOREM')");
    put_fmt(ctx, 3, "(TR6,'VSTUPNI UDAJE PRUZNE DESKY c.',I2)", IDES);
    put_fmt(ctx, 5, "(TR6,'DELKA VE SMERU X:',TR3,F10.2)", slab.LX);
    put_fmt(ctx, 6, "(TR6,'DELKA VE SMERU Y:',TR3,F10.2)", slab.LY);
    put_fmt(ctx, 7, "(TR6,'TLOUSTKA DESKY:',TR6,F10.2)", slab.H);
    put_fmt(ctx, 8, "(TR6,'MODUL PRUZNOSTI:',TR3,F12.2)", slab.E);
    put_fmt(ctx, 9, "(TR6,'POISSONUV SOUCINITEL:',F8.3)", slab.NU);
    put_fmt(ctx, 10, "(TR6,'KOEF. TEP. VODIVOSTI:',F11.7)", slab.TCOEF);
    put_fmt(ctx, 12, "(TR6,'VSTUPNI UDAJE POLOPROSTORU')");
    put_fmt(ctx, 14, "(TR6,'HMODUL PRUZNOSTI:',TR2,F10.2)", slab.E0);
    put_fmt(ctx, 15, "(TR6,'POISSONUV SOUCINITEL:',F8.3)", slab.NU0);

    int L = put_division(ctx, 17);
    if (joint_sides) L = put_joint_sides(ctx, L, IDES, IJOINT);
    L = put_loads(ctx, L);
    put_fmt(ctx, L, "(TR6,'TEPLOTNI GRADIENT :',F10.3)", slab.TGRAD);

    // Count line: the number of the last used line in columns 1 to 3.
    const std::string count = rt::write_internal(3, "(I3)", L);
    const int nline = ctx.limits.MXLINE;
    std::memcpy(page[nline - 1], count.data(), 3);

    rt::write_direct(unit::ECHOPAGE, IDES, page, std::size_t(nline) * ECHO_WIDTH);
}

void write_echo_page(RunContext& ctx, int IDES) {
    const int nline = ctx.limits.MXLINE;
    char stored[lim::MXLINE_MAX][ECHO_WIDTH]{};
    rt::read_direct(unit::ECHOPAGE, IDES, stored, std::size_t(nline) * ECHO_WIDTH);
    rt::write_fmt(unit::REPORT, "(/,/)");
    int n = 0;
    if (!rt::read_internal(std::string_view(stored[nline - 1], 3), "(I3)", n) || n < 1 || n > nline - 1)
        rt::io_error(unit::ECHOPAGE, "echo page record " + std::to_string(IDES) + " holds no valid line count");
    for (int i = 0; i < n; ++i) rt::write_fmt(unit::REPORT, "(120A)", std::string_view(stored[i], ECHO_WIDTH));
}
