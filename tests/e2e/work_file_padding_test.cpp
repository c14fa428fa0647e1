// Work files kept from an earlier run are written over record by record: the padding of every
// record written is zero again, whatever bytes the file held there.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/slabnet_runner.hpp"

TEST(WorkFilePadding, RecordsWrittenOverOldFilesArePaddedWithZeros) {
    TempFolder tmp;
    e2e::copy_example("one-slab");
    struct File {
        const char* name;
        std::size_t record, values;
    };
    const File files[] = {{"contsol", 14400, 445 * 8}, {"loadsol", 88000, 2650 * 8}};
    for (const File& f : files) e2e::write_file(f.name, std::string(2 * f.record, '\xff'));
    const e2e::Run run = e2e::run_slabnet();
    ASSERT_EQ(run.status, 0) << run.out;
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        const std::string now = e2e::read_file(f.name);
        ASSERT_EQ(now.size(), 2 * f.record);
        EXPECT_EQ(now.substr(f.values, f.record - f.values), std::string(f.record - f.values, '\0'));
        EXPECT_EQ(now.substr(f.record), std::string(f.record, '\xff'));  // record 2 was not written
    }
}
