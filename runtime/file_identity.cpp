#include "runtime/file_identity.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace rt {

namespace fs = std::filesystem;

namespace {

// The path a name would create: dangling links followed (at most 40 of them, as the system
// does), the existing folders resolved, dots and doubled separators removed.
std::string creation_path(const std::string& name) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(name), ec);
    if (ec) p = fs::path(name);
    for (int hop = 0; hop < 40; ++hop) {
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    fs::path c = fs::weakly_canonical(p, ec);
    if (ec) c = p;
    return c.lexically_normal().string();
}

}  // namespace

FileIdentity file_identity(std::string_view name_in) {
    std::size_t n = name_in.size();
    while (n > 0 && (name_in[n - 1] == ' ' || name_in[n - 1] == '\0')) --n;
    const std::string name(name_in.substr(0, n));
    FileIdentity id;
    struct stat st;
    if (!name.empty() && ::stat(name.c_str(), &st) == 0) {
        id.exists = true;
        id.dev = (unsigned long long)st.st_dev;
        id.ino = (unsigned long long)st.st_ino;
        return id;
    }
    id.path = creation_path(name);
    return id;
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists != b.exists) return false;
    if (a.exists) return a.dev == b.dev && a.ino == b.ino;
    return a.path == b.path;
}

}  // namespace rt
