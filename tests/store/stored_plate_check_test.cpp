// The check of stored plate solutions, called on small plates without a whole run: the files a
// plate solution leaves pass it on the reuse path (IRES 1) and on the restart path (first restart
// flag), odd and even grids alike; one value changed in one record is refused on both paths,
// naming the file and the record. On the 6 x 5 grid the node that holds the free plate lies on
// an edge, and the unit force at that edge node moves the plate as a rigid body.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "mesh/plate_triangle.hpp"
#include "model/constant_tables.hpp"
#include "model/joint_data.hpp"
#include "plate/block_solver.hpp"
#include "plate/plate_driver.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "tests/support/context_test.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

constexpr std::size_t kRecordBytes = 88000;

struct Grid {
    int nx, ny;
};

class StoredPlateCheck : public ContextTest, public ::testing::WithParamInterface<Grid> {
protected:
    TempFolder tmp;

    void SetUp() override {
        AINV = AINV_EXACT;
        scale_plate_table(ctx);
        open_files();
        slabs.IREA(1, 1) = 0;
        const Grid g = GetParam();
        make_plate(ctx, PlateSlab{g.nx, g.ny, 5.0, 4.0});
        // A rectangle load off the centre, with a load over the whole slab.
        loads.IDRUH = 0;
        loads.Q = 0.05, loads.Q0 = 0.0048;
        loads.X1 = 3.0, loads.Y1 = 1.0, loads.X2 = 4.5, loads.Y2 = 3.0;
        slab.IRES = 0;
        plate_element_stage(ctx);
        ZOSTAV(ctx, 1);
        rt::flush_all();
        scratch_away();
    }
    void TearDown() override {
        scratch_away();
        for (int u : {25, 27, 60}) rt::close(u);
        slab.IRES = 0;
        slabs.IREA(1, 1) = 0;
    }
    void open_files() {
        rt::open(25, "slab.fac", rt::Form::Unformatted, rt::Access::Sequential);
        rt::open(27, "slab.sol", rt::Form::Unformatted, rt::Access::Direct, 22000);
        rt::open(60, "loadsol", rt::Form::Unformatted, rt::Access::Direct, 22000);
    }
    void scratch_away() {
        for (int u : {13, 15, 16, 17}) rt::close_delete(u);
    }
    // The reuse path: the plate solved with the stored factor and unit-load solutions.
    void reuse() {
        slab.IRES = 1;
        slabs.IREA(1, 1) = 0;
        plate_element_stage(ctx);
        ZOSTAV(ctx, 1);
        rt::flush_all();
        scratch_away();
    }
    // The restart path: the stored solutions checked against the plate (its class matrices in
    // "xs13").
    void restart() {
        slab.IRES = 0;
        slabs.IREA(1, 1) = 1;
        plate_element_stage(ctx);
        check_plate_files(ctx, 1);
        scratch_away();
    }
    // Flips bit BIT of value VALUE (0-based) of record RECORD of the plate-solution file.
    void flip(int record, int value, int bit) {
        rt::close(27);
        {
            std::fstream f("slab.sol", std::ios::in | std::ios::out | std::ios::binary);
            const std::streamoff at = std::streamoff(std::size_t(record - 1) * kRecordBytes + std::size_t(value) * 8);
            std::uint64_t u = 0;
            f.seekg(at);
            f.read(reinterpret_cast<char*>(&u), 8);
            u ^= std::uint64_t(1) << bit;
            f.seekp(at);
            f.write(reinterpret_cast<const char*>(&u), 8);
        }
        rt::open(27, "slab.sol", rt::Form::Unformatted, rt::Access::Direct, 22000);
    }
    // The record of the unit force at the edge node that holds the free plate, 0 when that node
    // is inside the slab.
    int rigid_record() {
        const int centre = (slab.NN + 1) / 2;
        for (int m = 1; m <= joints.NEDGN(1); ++m)
            if (joints.NODEDG(1, m) == centre) return slab.NNS + 1 + m;
        return 0;
    }
    // Runs PATH and expects its refusal of the plate-solution file at RECORD.
    template <class Path>
    void expect_refused(Path&& path, int record, const char* what) {
        try {
            path();
            ADD_FAILURE() << what << ": taken";
        } catch (const rt::Failure& f) {
            const std::string m = f.what();
            EXPECT_EQ(f.status(), rt::kExitBadInput) << what << ": " << m;
            EXPECT_NE(m.find("\"slab.sol\""), std::string::npos) << what << ": " << m;
            EXPECT_NE(m.find("record " + std::to_string(record) + " ("), std::string::npos) << what << ": " << m;
        }
        scratch_away();
    }
};

TEST_P(StoredPlateCheck, HonestFilesAreTakenOnBothPaths) {
    EXPECT_EQ(rigid_record() != 0, GetParam().nx % 2 == 0);
    EXPECT_NO_THROW(reuse());
    EXPECT_NO_THROW(restart());
}

TEST_P(StoredPlateCheck, OneValueChangedInOneRecordIsRefusedOnBothPaths) {
    const int nns = slab.NNS;
    struct Change {
        int record, value, bit;
    };
    // A unit pressure's w at the centre, the last edge-node force's w,xy, and on the even grid
    // the rigid-body record: its w far from the node that holds it, and a second derivative of
    // it (rounding alone when honest) made large.
    std::vector<Change> changes{{2 + nns / 2, 6 * (nns / 2), 40}, {slab.NNS + 1 + joints.NEDGN(1), 6 * 3 + 4, 45}};
    if (const int r = rigid_record()) changes.insert(changes.end(), {{r, 0, 40}, {r, 6 * 6 + 3, 62}});
    for (const Change& c : changes) {
        const std::string what = "record " + std::to_string(c.record) + ", value " + std::to_string(c.value) +
                                 ", bit " + std::to_string(c.bit);
        flip(c.record, c.value, c.bit);
        expect_refused([&] { reuse(); }, c.record, ("reuse, " + what).c_str());
        expect_refused([&] { restart(); }, c.record, ("restart, " + what).c_str());
        flip(c.record, c.value, c.bit);
    }
    EXPECT_NO_THROW(reuse());
}

INSTANTIATE_TEST_SUITE_P(OddAndEven, StoredPlateCheck, ::testing::Values(Grid{5, 5}, Grid{6, 5}),
                         [](const ::testing::TestParamInfo<Grid>& info) {
                             return std::to_string(info.param.nx) + "x" + std::to_string(info.param.ny);
                         });

}  // namespace
