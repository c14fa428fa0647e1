// Which file a name reaches: two spellings, a symbolic or a hard link, a bind mount of one file
// are one file, so a check between file names compares identities, not strings.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// The name a file-name field opens: trailing blanks and NUL bytes removed, and cut at a NUL byte
// inside it, since the system's open reads a name only up to its first NUL.
std::string opened_name(std::string_view field);

struct FileIdentity {
    unsigned long long dev = 0;  // device and inode of the file the name reaches, or else of the
    unsigned long long ino = 0;  // deepest existing folder on its way
    std::string rest;            // the parts below that folder not made yet ("" when it exists)
    bool blank = false;          // a blank name, which reaches no file
};

// The identity of a file name as the run opens it: device and inode of the file it reaches when
// that exists now or once the folders it passes through are made (a name through the result
// directory not made yet); else the folder where it will be created and the parts not made yet.
// Names are looked up from the current folder without needing its absolute path; links are
// followed by the system where they lead somewhere and read where they dangle (at most 40), ".."
// after a folder not made yet comes back out of it, and a trailing separator or "." makes no
// difference. So a name not made yet is one file with an existing name exactly when it will be.
FileIdentity file_identity(std::string_view name);

bool same_file(const FileIdentity& a, const FileIdentity& b);

}  // namespace rt
