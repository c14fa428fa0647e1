// Two names reach one file when they are spellings, symbolic or hard links of it; names of files
// not made yet are one file when they would create the same path, and a name not made yet is an
// existing file when it will reach it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/file_identity.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/support/test_files.hpp"

namespace fs = std::filesystem;

namespace {

struct NamePair {
    const char* a;
    const char* b;
    bool same;  // the two names reach one file
};

// Each pair compared both ways round.
void expect_pairs(std::initializer_list<NamePair> pairs) {
    for (const NamePair& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " | " + p.b);
        EXPECT_EQ(rt::same_file(rt::file_identity(p.a), rt::file_identity(p.b)), p.same);
        EXPECT_EQ(rt::same_file(rt::file_identity(p.b), rt::file_identity(p.a)), p.same);
    }
}

}  // namespace

TEST(FileIdentity, NamesReachingOneFileAreOneFileAndOthersAreNot) {
    TempFolder tmp;
    write_file("data", "x");
    write_file("other", "y");
    fs::create_directory("sub");
    fs::create_symlink("data", "link");
    fs::create_symlink("link", "chain");
    fs::create_hard_link("data", "hard");
    fs::create_directory_symlink(".", "here");
    fs::create_symlink("later", "dangling");
    expect_pairs({
        {"data", "./data", true},        {"data", "data   ", true},      {"data", "link", true},
        {"data", "chain", true},         {"data", "hard", true},         {"data", "here/data", true},
        {"data", "sub/../data", true},   {"data", "other", false},       {"data", "Data", false},
        {"later", "./later", true},      {"later", "dangling", true},    {"later", "here/later", true},
        {"later", "sub/later", false},   {"later", "data", false},       {"sub/new", "here/sub/new", true},
    });
}

// A folder the run makes later (the result directory "out") is taken as a folder: a name through
// it is the file it will reach, however spelled, through whichever links, and a trailing
// separator or "." changes nothing.
TEST(FileIdentity, NamesThroughAFolderNotMadeYetAreTheFileTheyWillReach) {
    TempFolder tmp;
    write_file("data", "x");
    fs::create_directory("sub");
    fs::create_directory_symlink(".", "here");
    fs::create_symlink("out", "fwd");                     // a folder link into "out"
    fs::create_symlink("out/../data", "back");            // dangling until "out" is made
    fs::create_symlink("back", "chain");
    fs::create_symlink("../out/../data", "sub/up");       // relative to its own folder
    fs::create_symlink("out/new", "into");
    fs::create_symlink("/no/such/folder/../../../" + fs::current_path().relative_path().string() + "/data", "abs");
    expect_pairs({
        {"out/../data", "data", true},      {"out//../data", "data", true},     {"./out/./../data", "data", true},
        {"back", "data", true},             {"chain", "data", true},            {"sub/up", "data", true},
        {"fwd/../data", "data", true},      {"here/out/../data", "data", true}, {"out/../sub/../data", "data", true},
        {"abs", "data", true},              {"fwd/new", "out/new", true},       {"into", "out/new", true},
        {"into", "fwd/./new", true},        {"out/new", "out/new/", true},      {"out", "out/", true},
        {"out", "out/.", true},             {"data/", "data", true},            {"out/data", "data", false},
        {"out/../gone", "data", false},     {"sub/up", "sub/data", false},      {"out/new", "sub/new", false},
    });
}

// A name is the file it opens: up to a NUL byte inside its field, without trailing blanks.
TEST(FileIdentity, ANameEndsAtANulByte) {
    TempFolder tmp;
    write_file("data", "x");
    EXPECT_EQ(rt::opened_name(std::string("data\0/..  ", 10)), "data");
    EXPECT_EQ(rt::opened_name("data  "), "data");
    EXPECT_TRUE(rt::same_file(rt::file_identity(std::string("data\0x", 6)), rt::file_identity("data")));
    EXPECT_TRUE(rt::same_file(rt::file_identity(std::string("new\0x", 5)), rt::file_identity("new")));
    EXPECT_TRUE(rt::same_file(rt::file_identity(std::string("\0x", 2)), rt::file_identity("   ")));
    EXPECT_FALSE(rt::same_file(rt::file_identity(std::string("\0x", 2)), rt::file_identity("data")));
}

// Deeper than the longest path the system gives for a folder (4096 bytes), names are looked up
// from the current folder all the same, also through the system's own link to it.
TEST(FileIdentity, NamesAreFoundInAFolderDeeperThanTheLongestPath) {
    TempFolder tmp;
    const std::string part(200, 'd');
    for (int level = 0; level < 22; ++level) {  // 22 x 201 bytes below the temporary folder
        fs::create_directory(part);
        ASSERT_EQ(::chdir(part.c_str()), 0);
    }
    write_file("data", "x");
    fs::create_symlink("xs10", "fac");
    fs::create_symlink("out/../data", "back");
    fs::create_symlink("/proc/self/cwd/../" + part + "/later", "proc");
    expect_pairs({
        {"fac", "xs10", true},    {"fac", "./xs10/", true},  {"back", "data", true}, {"out/../data", "data", true},
        {"proc", "later", true},  {"fac", "later", false},    {"out/new", "new", false},
    });
}
