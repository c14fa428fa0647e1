// The vehicle file and the circles of a load position.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/units.hpp"
#include "model/unit_numbers.hpp"
#include "slabrun/vehicle_file.hpp"
#include "tests/slabrun/slabrun_context.hpp"
#include "tests/support/failure_of.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace {

const std::string kHeader = "VEHICLE\nSECOND LINE\nTHIRD LINE\n";

// A wheel line: number in columns 1-2, columns 3-5 not read, then four F10.0 fields.
std::string wheel(int k, double dx, double dy, double r, double q, const char* skipped = "   ") {
    char line[80];
    std::snprintf(line, sizeof line, "%2d%s%10.3f%10.3f%10.3f%10.3f\n", k, skipped, dx, dy, r, q);
    return line;
}

// A wheel line of fields as written: the number in columns 1-2, the four values in columns 6-45.
std::string raw_wheel(const char* k, const char* dx, const char* dy, const char* r, const char* q) {
    char line[80];
    std::snprintf(line, sizeof line, "%2s   %10s%10s%10s%10s\n", k, dx, dy, r, q);
    return line;
}

class VehicleFile : public SlabrunContextTest {
protected:
    int read(const std::string& text) {
        rt::close(unit::VEHICLE);
        write_file("VEHICLE.TXT", text);
        vehicle.VEH.fill(-1.0);
        VEHICLE(ctx);
        return vehicle.NVEH;
    }
    TempFolder tmp_;
};

}  // namespace

TEST_F(VehicleFile, WheelsKeepFileOrderAndSkipNumberZero) {
    // columns 3-5 hold text that is never read; the wheel numbers are not kept
    ASSERT_EQ(read(kHeader + wheel(7, -0.9, -0.8, 0.15, 0.7, "ABC") + wheel(0, 9, 9, 9, 9) + "\n" +
                   wheel(3, 0.9, 0.8, 0.2, 0.6)),
              2);
    EXPECT_EQ(vehicle.VEH(1, 1), -0.9);
    EXPECT_EQ(vehicle.VEH(1, 2), -0.8);
    EXPECT_EQ(vehicle.VEH(1, 3), 0.15);
    EXPECT_EQ(vehicle.VEH(1, 4), 0.7);
    EXPECT_EQ(vehicle.VEH(2, 1), 0.9);
    EXPECT_EQ(vehicle.VEH(2, 4), 0.6);
}

// Blank lines are skipped but count toward the 20 wheel lines read.
TEST_F(VehicleFile, BlankLinesCountTowardTheTwentyLines) {
    std::string t = kHeader;
    for (int i = 0; i < 19; ++i) t += "\n";
    t += wheel(1, 0, 0, 0.1, 1) + wheel(2, 0, 0, 0.1, 1);
    EXPECT_EQ(read(t), 1);
}

TEST_F(VehicleFile, OnlyTheFirstTwentyWheelLinesAreRead) {
    std::string t = kHeader;
    for (int i = 1; i <= 25; ++i) t += wheel(i, i, 0, 0.1, 1);
    EXPECT_EQ(read(t), 20);
    EXPECT_EQ(vehicle.VEH(20, 1), 20.0);
}

// An unreadable line or the end of the file ends the table; the wheels before it stand.
TEST_F(VehicleFile, UnreadableLineOrEndOfFileEndsTheTable) {
    EXPECT_EQ(read(kHeader + wheel(1, 1, 0, 0.1, 1) + " 2        abc\n" + wheel(3, 3, 0, 0.1, 1)), 1);
    EXPECT_EQ(read(kHeader + wheel(1, 1, 0, 0.1, 1)), 1);
    EXPECT_EQ(read(kHeader), 0);
}

// A table cut short by an unreadable line says so on standard error when later wheel lines (up
// to the 20th) hold wheels: the line where it ended, its text and the wheels not read.
TEST_F(VehicleFile, UnreadableLineBeforeLaterWheelsIsReported) {
    struct Case {
        const char* what;
        std::string wheels;  // after the header
        int kept;
        std::vector<std::string> note;  // its parts; empty: no note
    };
    std::string twenty_then_more;
    for (int i = 1; i <= 19; ++i) twenty_then_more += wheel(i, i, 0, 0.1, 1);
    twenty_then_more += raw_wheel("20", "0.0", "nan", "0.1", "1.0") + wheel(21, 0, 0, 0.1, 1);
    const Case cases[] = {
        {"a radius nan before two wheels",
         wheel(1, 1, 0, 0.1, 1) + raw_wheel("2", "0.0", "0.0", "nan", "1.0") + wheel(3, 3, 0, 0.1, 1) + "\n" +
             wheel(0, 0, 0, 0, 0) + wheel(5, 5, 0, 0.1, 1),
         1,
         {"VEHICLE.TXT", "line 5", "\"" + raw_wheel("2", "0.0", "0.0", "nan", "1.0").substr(0, 45) + "\"",
          "2 wheels on later lines (from line 6) were not read"}},
        {"a comma decimal first", raw_wheel("1", "0,8", "0.0", "0.1", "1.0") + wheel(2, 2, 0, 0.1, 1), 0,
         {"line 4", "0,8", "1 wheel on a later line (line 5) was not read"}},
        {"a wheel number xx", wheel(1, 1, 0, 0.1, 1) + raw_wheel("xx", "0.0", "0.0", "0.1", "1.0") +
                                 wheel(3, 3, 0, 0.1, 1),
         1, {"line 5", "xx", "(line 6) was not read"}},
        {"only blank and number-0 lines later",
         wheel(1, 1, 0, 0.1, 1) + " 2        abc\n\n" + wheel(0, 3, 0, 0.1, 1) + "xx  trailing text\n", 1, {}},
        {"the 20th line unreadable, a wheel on the 21st", twenty_then_more, 19, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        const int n = read(kHeader + c.wheels);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(n, c.kept);
        if (c.note.empty()) {
            EXPECT_EQ(err, "");
        }
        for (const std::string& part : c.note) EXPECT_NE(err.find(part), std::string::npos) << part << "\n" << err;
    }
}

// Every wheel read gets the value checks of a circular load; the message names the file, the
// wheel (by its order) with its line, and the value.
TEST_F(VehicleFile, WheelValuesOutOfRangeAreInputErrors) {
    struct Case {
        std::string line;
        const char* part;
    };
    const Case cases[] = {
        {wheel(1, 0, 0, -0.15, 0.7), "wheel 2 (line 6): radius -0.15, must not be negative"},
        {raw_wheel("1", "1.E300", "0.0", "0.15", "0.7"), "wheel 2 (line 6), x offset = 1e+300"},
        {raw_wheel("1", "0.0", "-1.E300", "0.15", "0.7"), "wheel 2 (line 6), y offset = -1e+300"},
        {raw_wheel("1", "0.0", "0.0", "1.E200", "0.7"), "wheel 2 (line 6), radius = 1e+200"},
        {raw_wheel("1", "0.0", "0.0", "0.15", "1.E200"), "wheel 2 (line 6), its force pi*r^2*q"},
        {raw_wheel("1", "0.0", "0.0", "1.E100", "1.E100"), "wheel 2 (line 6), its force pi*r^2*q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        rt::close(unit::VEHICLE);
        write_file("VEHICLE.TXT", kHeader + wheel(1, 1, 0, 0.1, 1) + "\n" + c.line);
        const rt::Failure f = failure_of([this] { VEHICLE(ctx); });
        EXPECT_EQ(f.status(), rt::kExitBadInput) << f.what();
        EXPECT_NE(std::string(f.what()).find(std::string("vehicle file \"VEHICLE.TXT\": ") + c.part),
                  std::string::npos)
            << f.what();
    }
}

TEST_F(VehicleFile, FewerThanThreeHeaderLinesIsAnEndOfFileError) {
    write_file("VEHICLE.TXT", "ONLY ONE LINE\n");
    const rt::Failure f = failure_of([this] { VEHICLE(ctx); });
    EXPECT_EQ(f.status(), rt::kExitIoError) << f.what();
    EXPECT_NE(std::string(f.what()).find("VEHICLE.TXT"), std::string::npos) << f.what();
}

namespace {

class PositionLoads : public SlabrunContextTest {
protected:
    // A 5 x 4 slab, 0.2 thick, specific weight 0.024, at the origin.
    void set_slab(int idruh) {
        slab.LX = 5.0;
        slab.LY = 4.0;
        slab.H = 0.2;
        vehicle.GAMMA = 0.024;
        slabs.XY0.fill(0.0);
        loads.IDRUH = idruh;
        loads.CIRC.fill(-7.0);
    }
    void set_wheels(std::initializer_list<std::pair<double, double>> offsets) {
        vehicle.NVEH = 0;
        for (const auto& [dx, dy] : offsets) {
            ++vehicle.NVEH;
            vehicle.VEH(vehicle.NVEH, 1) = dx;
            vehicle.VEH(vehicle.NVEH, 2) = dy;
            vehicle.VEH(vehicle.NVEH, 3) = 0.1 * vehicle.NVEH;
            vehicle.VEH(vehicle.NVEH, 4) = 0.5 + vehicle.NVEH;
        }
    }
};

}  // namespace

// Centres exactly on each of the four edges are kept, centres a hair beyond are dropped; the
// kept wheels follow the vehicle file and the self-weight circle comes last.
TEST_F(PositionLoads, WheelCentresOnTheEdgesAreKeptInFileOrderSelfWeightLast) {
    set_slab(2);
    vehicle.POS(3, 1) = 1.0;
    vehicle.POS(3, 2) = 2.0;
    set_wheels({{-1.0, 0.0}, {4.0, 0.0}, {-1.0000001, 0.0}, {0.0, -2.0}, {0.0, 2.0}, {4.0000001, 1.0},
                {1.0, 2.0000001}});
    XSUB_LOAD(ctx, 1, 3);
    ASSERT_EQ(loads.NLOAD, 5);
    const double kept[4][2] = {{0.0, 2.0}, {5.0, 2.0}, {1.0, 0.0}, {1.0, 4.0}};
    const int wheel_no[4] = {1, 2, 4, 5};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(loads.CIRC(1, i), kept[i - 1][0]) << i;
        EXPECT_EQ(loads.CIRC(2, i), kept[i - 1][1]) << i;
        EXPECT_EQ(loads.CIRC(3, i), vehicle.VEH(wheel_no[i - 1], 3)) << i;
        EXPECT_EQ(loads.CIRC(4, i), vehicle.VEH(wheel_no[i - 1], 4)) << i;
    }
    EXPECT_EQ(loads.CIRC(1, 5), 2.5);
    EXPECT_EQ(loads.CIRC(2, 5), 2.0);
    EXPECT_DOUBLE_EQ(loads.CIRC(3, 5), std::sqrt(41.0));
    EXPECT_DOUBLE_EQ(loads.CIRC(4, 5), 0.024 * 0.2);
}

TEST_F(PositionLoads, NoWheelOnTheSlabOrLoadKindAboveTenGivesTheSelfWeightAlone) {
    set_wheels({{0.0, 0.0}, {1.0, 1.0}});
    vehicle.POS(1, 1) = -5.0;
    vehicle.POS(1, 2) = 2.0;
    vehicle.POS(2, 1) = 2.0;
    vehicle.POS(2, 2) = 2.0;
    for (const auto& [idruh, ipol] : {std::pair{2, 1}, std::pair{11, 2}}) {
        set_slab(idruh);
        XSUB_LOAD(ctx, 1, ipol);
        ASSERT_EQ(loads.NLOAD, 1) << idruh;
        EXPECT_DOUBLE_EQ(loads.CIRC(4, 1), 0.024 * 0.2);
    }
}
