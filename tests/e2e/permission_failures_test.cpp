// A file that may not be written ends the run with the reason the system gave for it, the unit
// and the file. The run goes as a user without write permission: as root through setpriv as
// "nobody" (permission bits do not stop root), otherwise as the user itself.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/slabnet_runner.hpp"

namespace {

namespace fs = std::filesystem;

// The command prefix that runs slabnet as a user for whom permission bits count; "" for the
// current user when that is not root. Sets why when no such user can be arranged.
bool unprivileged_prefix(std::string& prefix, std::string& why) {
    if (::geteuid() != 0) {
        prefix.clear();
        return true;
    }
    if (std::system("command -v setpriv > /dev/null 2>&1") != 0) {
        why = "running as root without setpriv: no user to whom permission bits apply";
        return false;
    }
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    const std::string probe = prefix + "test -x '" + std::string(SLABNET_EXE) + "' > /dev/null 2>&1";
    if (std::system(probe.c_str()) != 0) {
        why = "user nobody cannot run " + std::string(SLABNET_EXE);
        return false;
    }
    return true;
}

e2e::Run run_as(const std::string& prefix) {
    // The folder may not be writable for the run, so its output goes through the test process.
    const std::string out = (fs::temp_directory_path() / ("slabperm." + std::to_string(::getpid()) + ".out")).string();
    const std::string err = (fs::temp_directory_path() / ("slabperm." + std::to_string(::getpid()) + ".err")).string();
    const std::string full = prefix + "'" + SLABNET_EXE + "' > '" + out + "' 2> '" + err + "'";
    const int raw = std::system(full.c_str());
    e2e::Run r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = e2e::read_file(out);
    r.err = e2e::read_file(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

}  // namespace

TEST(PermissionFailures, TheFirstReasonTheUnitAndTheFileAreReported) {
    std::string prefix, why;
    if (!unprivileged_prefix(prefix, why)) GTEST_SKIP() << why;
    struct Case {
        const char* what;
        void (*edit)();
        const char* message;
    };
    const Case cases[] = {
        {"a folder that may not be written",
         [] { fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec); },
         "cannot open file: Permission denied, unit 4, file \"oneslab.txt\""},
        {"a report that may not be written",
         [] {
             e2e::write_file("oneslab.txt", "old report\n");
             fs::permissions("oneslab.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "cannot open file for writing: Permission denied, unit 4, file \"oneslab.txt\""},
        {"a half-space file that may not be written",
         [] {
             e2e::write_file("hsflex", "");
             fs::permissions("hsflex", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "cannot open file for writing: Permission denied, unit 37, file \"hsflex\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        e2e::copy_example("one-slab");
        // Every file readable and the folder open to all, unless the case narrows it.
        fs::permissions(".", fs::perms::all);
        for (const auto& e : fs::directory_iterator("."))
            fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                          fs::perms::others_read);
        c.edit();
        const e2e::Run run = run_as(prefix);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        fs::permissions(".", fs::perms::all);
    }
}
