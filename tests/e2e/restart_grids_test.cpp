// Honest restarts and reuse on every kind of grid: odd and even line counts each way, uniform and
// graded. A restart from the files of a run on the same input takes them, and under the reuse
// switch or the first restart flag leaves every file of the run as that run left it; the third
// restart flag leaves out the first contact solution's line "1" of the report and nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/slabrun_runner.hpp"

namespace {

struct Grid {
    int nx, ny;
    bool graded;  // a relative division that is not uniform (the first half read, mirrored)
};

std::ostream& operator<<(std::ostream& os, const Grid& g) {
    return os << g.nx << "x" << g.ny << (g.graded ? " graded" : "");
}

// "   10    9" and, for a graded grid, the lines of the first half of each relative division:
// positions (j - 1) / (n / 2) raised to 1.5, times 0.5, so that the lines crowd at the edges.
std::vector<std::string> grid_lines(const Grid& g) {
    char line[96];
    std::snprintf(line, sizeof line, "%5d%5d", g.nx, g.ny);
    std::vector<std::string> out{line};
    if (!g.graded) return out;
    for (int n : {g.nx, g.ny}) {
        std::string half;  // seven values to a line
        const int nh = n / 2;
        for (int j = 2; j <= nh; ++j) {
            std::snprintf(line, sizeof line, "%10.5f", 0.5 * std::pow(double(j - 1) / nh, 1.5));
            half += line;
            if ((j - 1) % 7 == 0 && j < nh) {
                out.push_back(half);
                half.clear();
            }
        }
        out.push_back(half);
    }
    return out;
}

// The slab data file of the current folder with its switch line at SWITCHES set to the reuse
// switch IRES and its grid line (followed by the division lines of a graded grid) replaced; the
// restart flags on the last line.
void write_slab_file(const std::vector<std::string>& base, int switches, const Grid& g, int ires,
                     const std::string& flags) {
    std::vector<std::string> lines(base.begin(), base.begin() + switches);
    char sw[64];
    std::snprintf(sw, sizeof sw, "%5d%5d%5d%5d%5d%5d", g.graded ? 1 : 0, 1, 0, ires, 0, 0);
    lines.push_back(sw);
    for (const std::string& l : grid_lines(g)) lines.push_back(l);
    lines.insert(lines.end(), base.begin() + switches + 2, base.end() - 1);
    lines.push_back(flags);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    e2e::write_file("slab1.dat", text);
}

// Every file the run left, but the slab data file the restart changes.
std::map<std::string, std::string> results() {
    std::map<std::string, std::string> tree = e2e::folder_tree();
    tree.erase("slab1.dat");
    return tree;
}

// The report's lines without the first contact solution's line "1".
std::vector<std::string> without_line_1(const std::string& report) {
    std::vector<std::string> out;
    for (const std::string& l : e2e::lines_of(report))
        if (l != "1") out.push_back(l);
    return out;
}

class RestartGrids : public ::testing::TestWithParam<Grid> {};

TEST_P(RestartGrids, SlabnetTakesItsOwnFilesAndGivesTheSameResults) {
    const Grid g = GetParam();
    TempFolder tmp;
    e2e::copy_example("one-slab");
    const std::vector<std::string> base = e2e::lines_of(e2e::read_file("slab1.dat"));
    constexpr int kSwitchLine = 4;
    write_slab_file(base, kSwitchLine, g, 0, "    0    0    0");
    const e2e::Run first = e2e::run_slabnet();
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    auto before = results();

    for (const auto& [ires, flags] : std::vector<std::pair<int, std::string>>{{1, "    0    0    0"},
                                                                               {0, "    1    0    0"}}) {
        write_slab_file(base, kSwitchLine, g, ires, flags);
        const e2e::Run again = e2e::run_slabnet();
        ASSERT_EQ(again.status, 0) << "IRES " << ires << ", flags" << flags << ": " << again.out << again.err;
        EXPECT_EQ(results(), before) << "IRES " << ires << ", flags" << flags;
    }

    write_slab_file(base, kSwitchLine, g, 0, "    1    1    1");
    const e2e::Run all = e2e::run_slabnet();
    ASSERT_EQ(all.status, 0) << all.out << all.err;
    auto after = results();
    const std::string report = after["oneslab.txt"];
    EXPECT_NE(report, before["oneslab.txt"]);
    EXPECT_EQ(without_line_1(report), without_line_1(before["oneslab.txt"]));
    after.erase("oneslab.txt");
    auto rest = before;
    rest.erase("oneslab.txt");
    EXPECT_EQ(after, rest);
}

INSTANTIATE_TEST_SUITE_P(OddEvenAndGraded, RestartGrids,
                         ::testing::Values(Grid{3, 3, false}, Grid{4, 4, false}, Grid{5, 6, false},
                                           Grid{6, 5, false}, Grid{10, 9, false}, Grid{11, 10, false},
                                           Grid{20, 21, false}, Grid{21, 20, false}, Grid{10, 8, true},
                                           Grid{12, 21, true}));

// slabrun on an even grid: the reuse switch over the vehicle's positions, the first and all three
// restart flags at one position.
TEST(RestartGrids, SlabrunTakesItsOwnFilesOnAnEvenGrid) {
    TempFolder tmp;
    e2e::copy_example("vehicle-pass");
    const std::vector<std::string> base = e2e::lines_of(e2e::read_file("slab1.dat"));
    constexpr int kSwitchLine = 5;
    const Grid g{10, 8, false};
    for (const auto& [ires, flags] : std::vector<std::pair<int, std::string>>{{1, "    0    0    0"},
                                                                               {0, "    1    0    0"},
                                                                               {0, "    1    1    1"}}) {
        SCOPED_TRACE("IRES " + std::to_string(ires) + ", flags" + flags);
        if (flags != "    0    0    0") e2e::write_positions({{2.5, 2.0}});
        write_slab_file(base, kSwitchLine, g, 0, "    0    0    0");
        const e2e::Run first = e2e::run_slabrun();
        ASSERT_EQ(first.status, 0) << first.out << first.err;
        auto before = results();
        write_slab_file(base, kSwitchLine, g, ires, flags);
        const e2e::Run again = e2e::run_slabrun();
        ASSERT_EQ(again.status, 0) << again.out << again.err;
        auto after = results();
        if (flags == "    1    1    1") {
            for (auto* tree : {&after, &before})
                for (auto& [name, text] : *tree)
                    if (name.find("SOUHRN") != std::string::npos) {
                        std::string joined;
                        for (const std::string& l : without_line_1(text.substr(6))) joined += l + "\n";
                        text = joined;
                    }
        }
        EXPECT_EQ(after, before);
    }
}

}  // namespace
