/*
 * Builds the input errors that refuse a kept slab file. records_held describes its record count,
 * and refuse_kept_file ends the run naming the slab, file, verdict, cause and remedy.
 */
#include "store/kept_file_refusal.hpp"

#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/units.hpp"

std::string records_held(long long records) {
    // An empty file gets the shared empty-file note instead of a count.
    return records == 0 ? rt::empty_file_note("record") : "the file holds " + rt::counted(records, "record");
}

void refuse_kept_file(int IS, const std::string& which, const std::string& verdict, const std::string& what,
                      const std::string& remedy) {
    rt::bad_input("slab " + std::to_string(IS) + ": " + which + " " + verdict + ": " + what + "; " + remedy);
}
