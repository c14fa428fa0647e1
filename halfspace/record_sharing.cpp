/*
 * Checks that slabs of one type have equal grids and node coordinates, ending the run with an
 * input error otherwise, and then gives a record of its own to every pair that would read a record
 * mirrored across an axis in which either slab has an even line count. grid_difference supplies
 * the reason text for the error. ISZAP(I, J, 1) holds a pair's record number, and slots 2 and 3
 * hold its reuse flags: 0 in slot 2 marks a pair that owns its record. After any change, records
 * are renumbered in pair order and the pair table is printed again.
 */
#include "halfspace/record_sharing.hpp"

#include <cmath>
#include <string>

#include "model/unit_numbers.hpp"
#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/text_helpers.hpp"

namespace {

using rt::str;

// Why slabs I and J cannot share records, or "" when their grids are the same.
std::string grid_difference(const SlabTables& slabs, int I, int J) {
    if (slabs.NXS(I) != slabs.NXS(J) || slabs.NYS(I) != slabs.NYS(J))
        return "grids of " + str(slabs.NXS(I)) + " x " + str(slabs.NYS(I)) + " and " + str(slabs.NXS(J)) + " x " +
               str(slabs.NYS(J)) + " lines";
    const int n = slabs.NXS(I) * slabs.NYS(I);
    double size = 0;
    for (int k = 1; k <= n; ++k) size = std::fmax(size, std::fmax(slabs.XYS(I, 1, k), slabs.XYS(I, 2, k)));
    for (int k = 1; k <= n; ++k)
        for (int d = 1; d <= 2; ++d)
            if (std::fabs(slabs.XYS(I, d, k) - slabs.XYS(J, d, k)) > 1.0e-9 * size) {
                return "node " + str(k) + " at (" + rt::message_number(slabs.XYS(I, 1, k)) + ", " +
                       rt::message_number(slabs.XYS(I, 2, k)) + ") and (" + rt::message_number(slabs.XYS(J, 1, k)) +
                       ", " + rt::message_number(slabs.XYS(J, 2, k)) + "): lengths or grid division differ";
            }
    return "";
}

}  // namespace

void check_record_sharing(RunContext& ctx) {
    SlabTables& slabs = ctx.slabs;
    const int ndes = ctx.run.NDES;
    for (int I = 1; I <= ndes; ++I)
        for (int J = I + 1; J <= ndes; ++J) {
            // Only slabs of one type are compared, because only they share records.
            if (slabs.IDTYP(I) != slabs.IDTYP(J)) continue;
            const std::string why = grid_difference(slabs, I, J);
            if (!why.empty())
                rt::bad_input("control file \"INPUTFILE\": slabs " + str(I) + " and " + str(J) + " are both of type " +
                              str(slabs.IDTYP(I)) + " but differ (" + why +
                              "); slabs of one type share half-space records and must have equal geometry and mesh");
        }

    // A grid with an even number of lines in an axis is not its own mirror image in that axis
    // (the triangles' diagonals are not), so a record read mirrored there would be another mesh's.
    bool changed = false;
    int next = slabs.IZAP;
    for (int I = 1; I <= ndes; ++I)
        for (int J = 1; J <= ndes; ++J) {
            // A flag of -1 means the record is read mirrored in that axis.
            const bool mx = slabs.ISZAP(I, J, 2) == -1 && (slabs.NXS(I) % 2 == 0 || slabs.NXS(J) % 2 == 0);
            const bool my = slabs.ISZAP(I, J, 3) == -1 && (slabs.NYS(I) % 2 == 0 || slabs.NYS(J) % 2 == 0);
            if (!mx && !my) continue;
            // New record numbers continue after IZAP: with IZAP = 3, the first new record is 4.
            slabs.ISZAP(I, J, 1) = ++next;
            slabs.ISZAP(I, J, 2) = 0;
            slabs.ISZAP(I, J, 3) = 0;
            changed = true;
        }
    if (!changed) return;
    if (next > lim::MXREC)
        rt::bad_input("control file \"INPUTFILE\": the slabs need " + str(next) + " half-space records, more than " +
                      str(lim::MXREC));

    // Records numbered again in the order of the pairs that compute them, as the half-space
    // computation of each slab expects.
    rt::FArray<int, lim::MXREC * 2> renumber{};
    int r = 0;
    for (int I = 1; I <= ndes; ++I)
        for (int J = 1; J <= ndes; ++J) {
            // Pairs that read another pair's record are skipped here and keep that pair's old
            // number, which the loop below maps through renumber.
            if (slabs.ISZAP(I, J, 2) != 0) continue;
            // Owning pairs are visited in (I, J) order, so r numbers them 1, 2, … in that order,
            // and IZAPSU(r) records which pair computes record r.
            renumber(slabs.ISZAP(I, J, 1)) = ++r;
            slabs.IZAPSU(r, 1) = I;
            slabs.IZAPSU(r, 2) = J;
        }
    for (int I = 1; I <= ndes; ++I)
        for (int J = 1; J <= ndes; ++J) slabs.ISZAP(I, J, 1) = renumber(slabs.ISZAP(I, J, 1));
    // IZAP is now the number of pairs that own a record.
    slabs.IZAP = r;

    rt::write_list(unit::REPORT, "mirrored records of even grids computed anew:");
    for (int I = 1; I <= ndes; ++I)
        for (int J = 1; J <= ndes; ++J)
            rt::write_list(unit::REPORT, "I,J,ISZAP:", I, J, slabs.ISZAP(I, J, 1), slabs.ISZAP(I, J, 2),
                           slabs.ISZAP(I, J, 3));
    rt::write_list(unit::REPORT, "IZAP=", slabs.IZAP);
    for (int k = 1; k <= slabs.IZAP; ++k)
        rt::write_list(unit::REPORT, "I,IZAPSU(I,1:2):", k, slabs.IZAPSU(k, 1), slabs.IZAPSU(k, 2));
}
