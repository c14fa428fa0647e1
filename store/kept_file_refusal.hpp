// How a restart refuses a work file kept from an earlier run: every refusal names the slab, the
// file (and its record), says what it does not match, what differs, and what to do instead.
#pragma once

#include <string>

// What a kept file holds when it lacks the record a slab needs: "the file holds 1 record", "... 3 records", or,
// for an empty file, that it may not have been there before this run.
std::string records_held(long long records);

// Ends the run with an input error: "slab IS: WHICH VERDICT: WHAT; REMEDY", where WHICH names the
// kept file and its record, VERDICT says what it does not belong to, WHAT what differs.
[[noreturn]] void refuse_kept_file(int IS, const std::string& which, const std::string& verdict,
                                   const std::string& what, const std::string& remedy);
