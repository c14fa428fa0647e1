// Which file a name reaches: two spellings, a symbolic link or a hard link of one file are one
// file, so a check between file names compares identities, not strings.
#pragma once

#include <string>
#include <string_view>

namespace rt {

struct FileIdentity {
    bool exists = false;          // the name reaches an existing file
    unsigned long long dev = 0;   // its device and inode when it exists
    unsigned long long ino = 0;
    std::string path;             // otherwise the normalised absolute path it would create
};

// The identity of a file name (trailing blanks removed): device and inode of the file it reaches,
// following symbolic links, when that exists now or once the folders the name passes through are
// made (a name through the result directory not made yet); else the absolute path it would
// create, with every link followed, ".." taken from the folder reached, and a trailing separator
// or "." making no difference. So a name not made yet is one file with an existing name exactly
// when it will be.
FileIdentity file_identity(std::string_view name);

bool same_file(const FileIdentity& a, const FileIdentity& b);

}  // namespace rt
