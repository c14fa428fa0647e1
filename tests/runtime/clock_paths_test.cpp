// Time of day, directory creation and path joining.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "runtime/clock.hpp"
#include "runtime/paths.hpp"
#include "tests/support/temp_folder.hpp"

TEST(Clock, SecondsSinceMidnightAdvanceInMilliseconds) {
    const float t0 = rt::seconds_since_midnight();
    EXPECT_GE(t0, 0.0f);
    EXPECT_LT(t0, 86400.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    const float t1 = rt::seconds_since_midnight();
    if (t1 > t0) {  // not across midnight
        EXPECT_GE(t1 - t0, 0.1f);
        EXPECT_LT(t1 - t0, 5.0f);
    }
}

TEST(Paths, DirectoryIsMadeOrFoundAndNamesAreJoined) {
    TempFolder tmp;
    EXPECT_TRUE(rt::make_directory("results"));
    EXPECT_TRUE(rt::make_directory("results"));  // an existing directory is simply used
    EXPECT_TRUE(std::filesystem::is_directory("results"));
    EXPECT_EQ(rt::path_join("results", "VYSLEDKY.TXT"), "results/VYSLEDKY.TXT");
    {
        std::FILE* f = std::fopen("plain", "w");
        std::fclose(f);
    }
    EXPECT_FALSE(rt::make_directory("plain"));  // a file of that name: neither made nor found
    // A trailing "/." or "/" names the folder before it, made as it is.
    for (const char* name : {"r/.", "s/./.", "t//", "u/./"}) {
        EXPECT_TRUE(rt::make_directory(name)) << name;
        EXPECT_TRUE(std::filesystem::is_directory(std::string(name).substr(0, 1))) << name;
    }
    EXPECT_FALSE(rt::make_directory("plain/."));
}
