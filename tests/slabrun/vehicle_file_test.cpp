// The vehicle file and the circles of a load position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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

// Blank lines are skipped but count toward the 20 wheel lines read (the wheel after them is
// not read, and a warning says so).
TEST_F(VehicleFile, BlankLinesCountTowardTheTwentyLines) {
    std::string t = kHeader;
    for (int i = 0; i < 19; ++i) t += "\n";
    t += wheel(1, 0, 0, 0.1, 1) + wheel(2, 0, 0, 0.1, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(t), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 24 holds wheel number 2"), std::string::npos) << err;
}

TEST_F(VehicleFile, OnlyTheFirstTwentyWheelLinesAreRead) {
    std::string t = kHeader;
    for (int i = 1; i <= 25; ++i) t += wheel(i, i, 0, 0.1, 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(t), 20);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(vehicle.VEH(20, 1), 20.0);
    EXPECT_NE(err.find("line 24 and 4 wheels on later lines (from line 25) were not read"), std::string::npos) << err;
}

// An unreadable line or the end of the file ends the table; the wheels before it stand.
TEST_F(VehicleFile, UnreadableLineOrEndOfFileEndsTheTable) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(kHeader + wheel(1, 1, 0, 0.1, 1) + " 2        abc\n" + wheel(3, 3, 0, 0.1, 1)), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the wheel table ends at line 5"), std::string::npos);
    EXPECT_EQ(read(kHeader + wheel(1, 1, 0, 0.1, 1)), 1);
    EXPECT_EQ(read(kHeader), 0);
}

// Whatever wheel the table loses says so on standard error, in one warning: a line that ends
// the table (the line, the field and its columns, the text, the wheels not read from there on),
// a wheel after the 20th wheel line, wheel values on a line whose number columns are blank.
// What the table keeps is as the format says.
TEST_F(VehicleFile, EveryWheelTheTableLosesIsReported) {
    struct Case {
        const char* what;
        std::string wheels;  // after the header
        int kept;
        std::vector<std::string> note;  // its parts; empty: no warning at all
    };
    const std::string four = wheel(1, -0.9, -0.8, 0.15, 0.7) + wheel(2, -0.9, 0.8, 0.15, 0.7) +
                             wheel(3, 0.9, -0.8, 0.15, 0.7);
    std::string nineteen, twenty;
    for (int i = 1; i <= 19; ++i) nineteen += wheel(i, i, 0, 0.1, 1);
    twenty = nineteen + wheel(20, 20, 0, 0.1, 1);
    std::string crlf;
    for (const char* l : {" 1       -0.9      -0.8      0.15       0.7", "", " 2        0.9       0.8      0.15       0.7"})
        crlf += std::string(l) + "\r\n";
    const Case cases[] = {
        {"a radius nan before two wheels",
         wheel(1, 1, 0, 0.1, 1) + raw_wheel("2", "0.0", "0.0", "nan", "1.0") + wheel(3, 3, 0, 0.1, 1) + "\n" +
             wheel(0, 0, 0, 0, 0) + wheel(5, 5, 0, 0.1, 1),
         1,
         {"VEHICLE.TXT", "line 5", "\"" + raw_wheel("2", "0.0", "0.0", "nan", "1.0").substr(0, 45) + "\"",
          "line 5 and 2 wheels on later lines (from line 6) were not read"}},
        {"a comma decimal first", raw_wheel("1", "0,8", "0.0", "0.1", "1.0") + wheel(2, 2, 0, 0.1, 1), 0,
         {"line 4", "0,8", "line 4 and 1 wheel on a later line (line 5) were not read"}},
        {"a wheel number xx", wheel(1, 1, 0, 0.1, 1) + raw_wheel("xx", "0.0", "0.0", "0.1", "1.0") +
                                 wheel(3, 3, 0, 0.1, 1),
         1, {"line 5", "\"xx\" (I2, columns 1-2)", "(line 6) were not read"}},
        {"a wheel number 1x in the last line", four + raw_wheel("1x", "0.9", "0.8", "0.15", "0.7"), 3,
         {"line 7", "\"1x\" (I2, columns 1-2)", "line 7 was not read"}},
        {"pressure 0.7q in the last line", four + raw_wheel("4", "0.9", "0.8", "0.15", "0.7q"), 3,
         {"the wheel table ends at line 7", "\"      0.7q\" (F10.0, columns 36-45)",
          "in the line \" 4" , "line 7 was not read"}},
        {"nan in the last line", four + raw_wheel("4", "nan", "0.8", "0.15", "0.7"), 3,
         {"line 7", "\"       nan\" (F10.0, columns 6-15)", "line 7 was not read"}},
        {"Infinity in the last line", four + raw_wheel("4", "0.9", "Infinity", "0.15", "0.7"), 3,
         {"line 7", "\"  Infinity\" (F10.0, columns 16-25)", "line 7 was not read"}},
        {"a value beyond the doubles in the last line", four + raw_wheel("4", "0.9", "0.8", "1.0E400", "0.7"), 3,
         {"line 7", "\"   1.0E400\" (F10.0, columns 26-35)", "line 7 was not read"}},
        {"tab-separated fields in the last line", four + " 4\t0.9\t0.8\t0.15\t0.7\n", 3,
         {"line 7", "in the line \" 4\\t0.9\\t0.8\\t0.15\\t0.7\"", "line 7 was not read"}},
        {"a vehicle of one wheel with a slip", raw_wheel("1", "0.0", "0.0", "0.15", "0,7"), 0,
         {"line 4", "0,7", "line 4 was not read"}},
        {"only blank and number-0 lines after the slip",
         wheel(1, 1, 0, 0.1, 1) + " 2        abc\n\n" + wheel(0, 3, 0, 0.1, 1) + "xx  trailing text\n", 1,
         {"line 5", "abc", "line 5 was not read"}},
        {"the 20th line unreadable, a wheel on the 21st",
         nineteen + raw_wheel("20", "0.0", "nan", "0.1", "1.0") + wheel(21, 0, 0, 0.1, 1), 19,
         {"line 23", "nan", "line 23 and 1 wheel on a later line (line 24) were not read",
          "1 of them after the 20 wheel lines"}},
        {"25 wheel lines", twenty + wheel(21, 0, 0, 0.1, 1) + wheel(22, 0, 0, 0.1, 1) + "\n" +
                               wheel(0, 0, 0, 0.1, 1) + wheel(23, 0, 0, 0.1, 1),
         20,
         {"the wheel table ends at line 23, its 20th wheel line",
          "line 24 holds wheel number 21 (I2, columns 1-2) in the line \"" + wheel(21, 0, 0, 0.1, 1).substr(0, 45),
          "line 24 and 2 wheels on later lines (from line 25) were not read"}},
        {"a 21st line blank, one with number 0 and text after it",
         twenty + "\n" + wheel(0, 1, 1, 1, 1) + "END\n" + "   (end of the wheels)\n", 20, {}},
        {"wheel values without a number after the 20th wheel line",
         twenty + "\n" + "  2  " + wheel(0, 2, 0, 0.1, 1).substr(5), 20,
         {"the wheel table ends at line 23, its 20th wheel line; line 25 holds wheel values but no wheel number "
          "(I2, columns 1-2, blank) in the line \"" + ("  2  " + wheel(0, 2, 0, 0.1, 1).substr(5, 40)) + "\"",
          "line 25 was not read"}},
        {"a wheel and wheel values without a number after the 20th wheel line",
         twenty + wheel(21, 0, 0, 0.1, 1) + raw_wheel("", "0.0", "0.0", "0.1", "1.0") + wheel(0, 9, 9, 9, 9), 20,
         {"line 24 holds wheel number 21",
          "line 24 and 1 wheel on a later line (line 25) were not read (1 of them wheel values without a wheel "
          "number in columns 1-2)"}},
        {"wheel values without a number after an unreadable line",
         wheel(1, 1, 0, 0.1, 1) + " 2        abc\n" + raw_wheel("", "3.0", "0.0", "0.1", "1.0") +
             wheel(4, 4, 0, 0.1, 1),
         1,
         {"the wheel table ends at line 5",
          "line 5 and 2 wheels on later lines (from line 6) were not read (1 of them wheel values without a wheel "
          "number in columns 1-2)"}},
        {"a wheel number typed in column 3", wheel(1, 1, 0, 0.1, 1) + "  2  " + wheel(0, 2, 0, 0.1, 1).substr(5) +
                                                 wheel(3, 3, 0, 0.1, 1),
         2,
         {"line 5 holds wheel values but no wheel number (I2, columns 1-2, blank)",
          "skipped as a line of wheel number 0"}},
        {"blank lines and number 0 between the wheels", wheel(1, 1, 0, 0.1, 1) + "\n   \n" + wheel(0, 2, 0, 0.1, 1) +
                                                            wheel(3, 3, 0, 0.1, 1),
         2, {}},
        {"CR LF line ends", crlf, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        const int n = read(kHeader + c.wheels);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(n, c.kept);
        if (c.note.empty()) {
            EXPECT_EQ(err, "");
            continue;
        }
        // one warning, through the runtime's warning writer
        EXPECT_EQ(err.find("warning: vehicle file \"VEHICLE.TXT\": "), err.find(": ") + 2) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        for (const std::string& part : c.note) EXPECT_NE(err.find(part), std::string::npos) << part << "\n" << err;
    }
}

// A wheel of radius or pressure 0 loads nothing and one of negative pressure pulls the slab up:
// each is kept as read and draws one warning naming the wheel, its line, the value(s) and the
// line's text.
TEST_F(VehicleFile, WheelsOfRadiusOrPressureZeroOrNegativePressureWarn) {
    struct Case {
        const char* what;
        std::string line;  // the wheel line after a wheel and a blank line: wheel 2, line 6
        double r, q;       // as kept
        std::string part;  // of the warning
        std::string split = "";  // of a warning before it, of a field with blanks between its characters
    };
    const Case cases[] = {
        {"a blank radius", raw_wheel("4", "0.9", "0.8", "", "0.7"), 0.0, 0.7,
         "wheel 2 (line 6) has radius 0 (F10.0, columns 26-35) in the line \"" +
             raw_wheel("4", "0.9", "0.8", "", "0.7").substr(0, 45) + "\": it loads nothing"},
        {"a blank pressure", " 4        0.9       0.8      0.15\n", 0.15, 0.0,
         "wheel 2 (line 6) has pressure 0 (F10.0, columns 36-45) in the line \" 4        0.9       0.8      0.15\""},
        {"a wheel number alone", " 4\n", 0.0, 0.0,
         "wheel 2 (line 6) has radius 0 (F10.0, columns 26-35) and pressure 0 (F10.0, columns 36-45) in the line "
         "\" 4\""},
        // "0.15" typed two columns right: the radius field reads "0.", the pressure field "15     0.7"
        {"a radius typed across the column boundary", " 4          0.9       0.8        0.15     0.7\n", 0.0, 150.7,
         "wheel 2 (line 6) has radius 0 (F10.0, columns 26-35) in the line",
         "file \"VEHICLE.TXT\", line 6: the field \"15     0.7\" (F10.0, columns 36-45) in the line \" 4   "},
        {"a pressure that underflows to 0", raw_wheel("4", "0.9", "0.8", "0.15", "1.0E-999"), 0.15, 0.0,
         "wheel 2 (line 6) has pressure 0"},
        {"a negative pressure", raw_wheel("4", "0.9", "0.8", "0.15", "-0.7"), 0.15, -0.7,
         "wheel 2 (line 6) has the negative pressure -0.7 (F10.0, columns 36-45) in the line \"" +
             raw_wheel("4", "0.9", "0.8", "0.15", "-0.7").substr(0, 45) + "\": it pulls the slab up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        ASSERT_EQ(read(kHeader + wheel(1, 1, 0, 0.1, 1) + "\n" + c.line), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(vehicle.VEH(2, 3), c.r);
        EXPECT_EQ(vehicle.VEH(2, 4), c.q);
        const std::size_t own = c.split.empty() ? 0 : err.find('\n') + 1;
        EXPECT_EQ(err.find("warning: vehicle file \"VEHICLE.TXT\": ", own), err.find(": ", own) + 2) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.split.empty() ? 1 : 2) << err;
        EXPECT_NE(err.find(c.part), std::string::npos) << c.part << "\n" << err;
        if (!c.split.empty()) {
            EXPECT_EQ(err.find("warning: " + c.split), err.find(": ") + 2) << err;
            EXPECT_NE(err.find("it is read as 150.7"), std::string::npos) << err;
        }
    }
}

// A wheel below a header a line short is read as a header line: it says so. Header lines that
// only look like numbers (a column ruler, a heading of the columns) say nothing.
TEST_F(VehicleFile, WheelLinesReadAsHeaderLinesAreReported) {
    const std::string wheels = wheel(1, -0.9, -0.8, 0.15, 0.7) + wheel(2, -0.9, 0.8, 0.15, 0.7) +
                               wheel(3, 0.9, -0.8, 0.15, 0.7) + wheel(4, 0.9, 0.8, 0.15, 0.7);
    testing::internal::CaptureStderr();
    EXPECT_EQ(read("ONE HEADER LINE\n" + wheels), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("header line 2 reads as a wheel line (wheel number 1) in the line \"" + wheels.substr(0, 45)),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("header line 3 reads as a wheel line (wheel number 2)"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;

    testing::internal::CaptureStderr();
    EXPECT_EQ(read("VEHICLE\n1234567890123456789012345678901234567890123456\n K        DX        DY    RADIUS  PRESSURE\n" +
                   wheels),
              4);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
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

// Fewer than three header lines end the run with the end-of-file error; a file without any line
// (a missing one is made so by the run's open) says it may not have been there.
TEST_F(VehicleFile, FewerThanThreeHeaderLinesIsAnEndOfFileError) {
    const std::string missing = "it holds no line (it is empty, was not there before this run, or is no regular file)";
    struct Case {
        const char* what;
        const char* text;  // nullptr: no file
        bool empty;
    };
    for (const Case& c : {Case{"one line", "ONLY ONE LINE\n", false}, Case{"a blank line", "\n", false},
                          Case{"no line", "", true}, Case{"no file", nullptr, true}}) {
        SCOPED_TRACE(c.what);
        rt::close(unit::VEHICLE);
        std::filesystem::remove("VEHICLE.TXT");
        if (c.text != nullptr) write_file("VEHICLE.TXT", c.text);
        const rt::Failure f = failure_of([this] { VEHICLE(ctx); });
        const std::string msg = f.what();
        EXPECT_EQ(f.status(), rt::kExitIoError) << msg;
        EXPECT_NE(msg.find("end of file, unit 10, file \"VEHICLE.TXT\""), std::string::npos) << msg;
        EXPECT_EQ(msg.find(missing) != std::string::npos, c.empty) << msg;
        EXPECT_TRUE(std::filesystem::exists("VEHICLE.TXT"));
    }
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

// How far a centre lies off the slab is its distance to the nearest slab point: across an edge,
// from a corner, 0 on the slab and for a centre off an edge only by rounding.
TEST_F(PositionLoads, DistanceOfAWheelCentreOffTheSlab) {
    struct Case {
        const char* what;
        double px, py, dx;
        double off, nx, ny;
    };
    const Case cases[] = {
        {"inside", 2.0, 1.0, 0.0, 0.0, 2.0, 1.0},
        {"on the right edge", 5.0, 1.0, 0.0, 0.0, 5.0, 1.0},
        {"beyond the right edge", 5.0, 1.0, 0.25, 0.25, 5.0, 1.0},
        {"below the bottom edge", 3.0, -0.5, 0.0, 0.5, 3.0, 0.0},
        {"beyond the far corner", 6.0, 8.0, 2.0, 5.0, 5.0, 4.0},
        {"beyond the origin corner", -3.0, -4.0, 0.0, 5.0, 0.0, 0.0},
        {"off the left edge by rounding only", 0.1 + 0.2, 1.0, -0.3, 0.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_slab(2);
        set_wheels({{c.dx, 0.0}});
        vehicle.POS(1, 1) = c.px;
        vehicle.POS(1, 2) = c.py;
        double nx = -1, ny = -1;
        EXPECT_DOUBLE_EQ(wheel_off_slab(ctx, 1, 1, 1, nx, ny), c.off);
        EXPECT_EQ(nx, c.nx);
        EXPECT_EQ(ny, c.ny);
        EXPECT_EQ(wheel_on_slab(ctx, 1, 1, 1), c.off == 0.0);
    }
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

// A centre that misses an edge only by the rounding of position + offset lies on that edge: it is
// kept and put there, so that its circle is the one of the wheel given exactly on the edge. A
// miss a user could mean (1e-12 m) still drops the wheel.
TEST_F(PositionLoads, CentresOffAnEdgeByRoundingAreKeptOnTheEdge) {
    struct Case {
        const char* what;
        double px, py, dx, dy;
        bool kept;
        double x, y;  // the centre kept
    };
    const Case cases[] = {
        {"right edge, 4.025 - 0.525 above 3.5", 4.025, 2.0, -0.525, 0.0, true, 3.5, 2.0},
        {"right edge, -4.999 + 8.499 above 3.5", -4.999, 2.0, 8.499, 0.0, true, 3.5, 2.0},
        {"right edge, -4.998 + 8.498 below 3.5", -4.998, 2.0, 8.498, 0.0, true, 3.5, 2.0},
        {"top edge, 4.004 - 0.004 below 4", 1.0, 4.004, 0.0, -0.004, true, 1.0, 4.0},
        {"top edge, -4.999 + 8.999 above 4", 1.0, -4.999, 0.0, 8.999, true, 1.0, 4.0},
        {"left edge, a position of many decimals", 0.1 + 0.2, 1.0, -0.3, 0.0, true, 0.0, 1.0},
        {"bottom edge, a negative position of many decimals", 1.0, -(0.1 + 0.2), 0.0, 0.3, true, 1.0, 0.0},
        {"the far corner", 4.025, 4.004, -0.525, -0.004, true, 3.5, 4.0},
        {"the origin corner exactly", 0.5, 0.5, -0.5, -0.5, true, 0.0, 0.0},
        {"1e-12 beyond the right edge", 3.5 + 1e-12, 2.0, 0.0, 0.0, false, 0.0, 0.0},
        {"1e-12 below the bottom edge", 1.0, 0.3, 0.0, -0.3 - 1e-12, false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_slab(2);
        slab.LX = 3.5;
        set_wheels({{c.dx, c.dy}});
        vehicle.POS(1, 1) = c.px;
        vehicle.POS(1, 2) = c.py;
        EXPECT_EQ(wheel_on_slab(ctx, 1, 1, 1), c.kept);
        XSUB_LOAD(ctx, 1, 1);
        ASSERT_EQ(loads.NLOAD, c.kept ? 2 : 1);
        if (!c.kept) continue;
        EXPECT_EQ(loads.CIRC(1, 1), c.x);
        EXPECT_EQ(loads.CIRC(2, 1), c.y);
        EXPECT_EQ(loads.CIRC(3, 1), vehicle.VEH(1, 3));
        EXPECT_EQ(loads.CIRC(4, 1), vehicle.VEH(1, 4));
    }
}

// A disc beside the slab reaches onto it only where its centre lies off the slab by truly less
// than its radius: a disc touching an edge from outside does not, whichever way position plus
// offset rounds (the centres below lie one radius off by decimals that binary rounds up or
// down); one overlapping by a small real amount does.
TEST_F(PositionLoads, OnlyADiscThatTrulyOverlapsTheSlabReachesOntoIt) {
    struct Case {
        const char* what;
        double px, py, dx, dy, r;
        bool reaches;
    };
    const Case cases[] = {
        {"x = 3.5 + r, offset 0", 3.6066, 1.75, 0.0, 0.0, 0.1066, false},
        {"x = 3.5 + r, offset 0, wheel off the centre line", 3.6066, 1.75, 0.0, -1.075, 0.1066, false},
        {"x = 3.5 + r, offset 0, another wheel", 3.6066, 1.75, 0.0, 0.725, 0.1066, false},
        {"x = 3.5 + r by the offset", 3.5, 1.75, 0.1066, 0.0, 0.1066, false},
        {"x = 3.5 + r by position and offset", 2.7066, 1.75, 0.9, 0.0, 0.1066, false},
        {"x = 3.5 + r by a negative position", -0.3934, 1.75, 4.0, 0.0, 0.1066, false},
        {"x = -r", -0.1066, 1.75, 0.0, 0.0, 0.1066, false},
        {"x = -r by position and offset", 0.8934, 1.75, -1.0, 0.0, 0.1066, false},
        {"y = -r", 1.75, -0.15, 0.0, 0.0, 0.15, false},
        {"y = 3.5 + r", 1.75, 2.0, 0.0, 1.65, 0.15, false},
        {"off the corner by 0.3 and 0.4, radius 0.5", 3.8, 3.9, 0.0, 0.0, 0.5, false},
        {"overlapping by 1e-4", 3.6065, 1.75, 0.0, 0.0, 0.1066, true},
        {"overlapping by 1e-9", 3.6066 - 1e-9, 1.75, 0.0, 0.0, 0.1066, true},
        {"overlapping the corner by 1e-9", 3.8 - 1e-9, 3.9, 0.0, 0.0, 0.5, true},
        {"a hair away from the edge", 3.6066 + 1e-9, 1.75, 0.0, 0.0, 0.1066, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_slab(2);
        slab.LX = 3.5;
        slab.LY = 3.5;
        set_wheels({{c.dx, c.dy}});
        vehicle.VEH(1, 3) = c.r;
        vehicle.POS(1, 1) = c.px;
        vehicle.POS(1, 2) = c.py;
        ASSERT_FALSE(wheel_on_slab(ctx, 1, 1, 1));
        double off = -1, nx = -1, ny = -1;
        EXPECT_EQ(disc_reaches_onto_slab(ctx, 1, 1, 1, off, nx, ny), c.reaches);
        double nx2 = -1, ny2 = -1;
        EXPECT_EQ(off, wheel_off_slab(ctx, 1, 1, 1, nx2, ny2));
        EXPECT_EQ(nx, nx2);
        EXPECT_EQ(ny, ny2);
    }
}
