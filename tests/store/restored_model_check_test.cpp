// The checks of a restored slab model against the slab data file, called on small plates without
// a whole run: the model prepared from the slab data file passes against itself, and one value
// changed in the stored model (its stiffness, its grid, an element table, its loads) is refused,
// naming what differs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "mesh/plate_triangle.hpp"
#include "model/constant_tables.hpp"
#include "model/unit_numbers.hpp"
#include "plate/plate_driver.hpp"
#include "runtime/failure.hpp"
#include "runtime/units.hpp"
#include "store/restored_loads_check.hpp"
#include "store/restored_model_check.hpp"
#include "tests/support/context_test.hpp"
#include "tests/support/slab_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

struct Grid {
    int nx, ny;
};

class RestoredModelCheck : public ContextTest, public ::testing::WithParamInterface<Grid> {
protected:
    TempFolder tmp;
    std::unique_ptr<ModelAsRead> read = std::make_unique<ModelAsRead>();

    // The plate of the slab data file prepared (its class matrices in "xs13", which the loads'
    // check distributes with), kept as read; the working model (the stored one) starts as its copy.
    void SetUp() override {
        AINV = AINV_EXACT;
        scale_plate_table(ctx);
        make_plate(ctx, PlateSlab{GetParam().nx, GetParam().ny, 5.0, 4.0});
        loads.IDRUH = 0;
        loads.Q = 0.05, loads.Q0 = 0.0048;
        loads.X1 = 3.0, loads.Y1 = 1.0, loads.X2 = 4.5, loads.Y2 = 3.0;
        prepare_plate_quietly(ctx);
        read->slab = slab;
        read->loads = loads;
    }
    void TearDown() override { rt::close_delete(unit::XS13); }

    // Runs CHECK and returns its refusal's message, "" where it takes the model.
    std::string refusal(const std::function<void()>& check) {
        try {
            check();
        } catch (const rt::Failure& f) {
            EXPECT_EQ(f.status(), rt::kExitBadInput) << f.what();
            return f.what();
        }
        return "";
    }
    std::string model_refusal() { return refusal([&] { check_restored_model(ctx, 1, *read); }); }
    std::string loads_refusal() { return refusal([&] { check_restored_loads(ctx, 1, *read, ""); }); }
};

TEST_P(RestoredModelCheck, TheModelAsReadPassesAgainstItself) {
    EXPECT_EQ(model_refusal(), "");
    EXPECT_EQ(loads_refusal(), "");
}

TEST_P(RestoredModelCheck, OneStoredValueChangedIsRefusedNamingIt) {
    struct Case {
        const char* what;
        std::function<void(RunContext&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"modulus", [](RunContext& c) { c.slab.E = 31000.0; }, "the modulus E is 30000 in the slab data file, 31000"},
        {"thickness", [](RunContext& c) { c.slab.H *= 1.5; }, "the thickness H is"},
        {"grid lines", [](RunContext& c) { c.slab.NX += 1; }, "the grid is "},
        {"free edge", [](RunContext& c) { c.slab.NTYPE(1) = c.slab.NTYPE(1) == 0 ? 4 : 0; },
         "node 1 has the free-edge type"},
        {"element class", [](RunContext& c) { c.slab.KLASS(2) += 1; }, "KLASS(2) = "},
        {"load count", [](RunContext& c) { c.loads.NLOAD = 99; }, "NLOAD = 99, must be 0 to "},
    };
    const auto kept = std::make_unique<ModelAsRead>(*read);
    for (const Case& c : cases) {
        c.change(ctx);
        const std::string m = model_refusal();
        EXPECT_NE(m.find(c.message), std::string::npos) << c.what << ": " << m;
        EXPECT_NE(m.find("slab 1: the stored slab model"), std::string::npos) << c.what << ": " << m;
        slab = kept->slab;
        loads = kept->loads;
    }
}

TEST_P(RestoredModelCheck, StoredLoadsThatDifferAreRefusedNamingTheLoad) {
    loads.Q = 0.06;
    EXPECT_NE(loads_refusal().find("the rectangle load's Q is 0.05 in the slab data file, 0.06 there"),
              std::string::npos);
    loads.Q = read->loads.Q;
    loads.X2 = 4.0;
    EXPECT_NE(loads_refusal().find("the rectangle load's X2 is 4.5 in the slab data file, 4 there"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(OddAndEven, RestoredModelCheck, ::testing::Values(Grid{5, 5}, Grid{6, 5}),
                         [](const ::testing::TestParamInfo<Grid>& info) {
                             return std::to_string(info.param.nx) + "x" + std::to_string(info.param.ny);
                         });

}  // namespace
