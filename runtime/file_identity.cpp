#include "runtime/file_identity.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

namespace rt {

namespace {

constexpr int kMaxLinks = 40;  // links followed in one name, as the system's own lookup does

// Splits a path at its separators; empty parts and "." are dropped.
void push_parts_front(std::deque<std::string>& parts, const std::string& path) {
    std::vector<std::string> split;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(at, end - at);
        if (!part.empty() && part != ".") split.push_back(std::move(part));
        at = end + 1;
    }
    parts.insert(parts.begin(), split.begin(), split.end());
}

std::string current_folder() {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (buf.size() > (1u << 20)) return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

std::string joined(const std::vector<std::string>& folders) {
    std::string p;
    for (const std::string& f : folders) p += "/" + f;
    return p.empty() ? "/" : p;
}

// The absolute path a name reaches, or would create, looked up part by part as the system
// does: links followed (each relative target from the link's own folder, at most 40 links),
// ".." taken from the folder reached. A part that does not exist yet is taken as a folder the
// run will make (the result directory), so ".." after it comes back out of it; trailing and
// doubled separators and "." parts make no difference.
std::string reached_path(const std::string& name) {
    std::vector<std::string> at;  // the folders reached so far, from the root
    if (name.empty() || name[0] != '/') {
        std::deque<std::string> cwd;
        push_parts_front(cwd, current_folder());
        at.assign(cwd.begin(), cwd.end());
    }
    std::deque<std::string> parts;
    push_parts_front(parts, name);
    int not_made = 0;  // trailing parts of `at` that do not exist yet
    int links = 0;
    while (!parts.empty()) {
        std::string part = std::move(parts.front());
        parts.pop_front();
        if (part == "..") {
            if (!at.empty()) at.pop_back();
            if (not_made > 0) --not_made;
            continue;
        }
        at.push_back(part);
        if (not_made > 0) {
            ++not_made;
            continue;
        }
        const std::string path = joined(at);
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            not_made = 1;
            continue;
        }
        if (!S_ISLNK(st.st_mode) || links >= kMaxLinks) continue;
        ++links;
        std::vector<char> target(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || std::size_t(n) >= target.size()) continue;
        const std::string to(target.data(), std::size_t(n));
        at.pop_back();
        if (!to.empty() && to[0] == '/') at.clear();
        push_parts_front(parts, to);
    }
    return joined(at);
}

}  // namespace

FileIdentity file_identity(std::string_view name_in) {
    std::size_t n = name_in.size();
    while (n > 0 && (name_in[n - 1] == ' ' || name_in[n - 1] == '\0')) --n;
    const std::string name(name_in.substr(0, n));
    FileIdentity id;
    if (name.empty()) return id;  // a blank name reaches no file; two blank names are one
    struct stat st;
    if (::stat(name.c_str(), &st) == 0) {
        id.exists = true;
        id.dev = (unsigned long long)st.st_dev;
        id.ino = (unsigned long long)st.st_ino;
        return id;
    }
    id.path = reached_path(name);
    // A name that leads through a folder not made yet and back out of it reaches an existing
    // file once that folder is made.
    if (::stat(id.path.c_str(), &st) == 0) {
        id.exists = true;
        id.dev = (unsigned long long)st.st_dev;
        id.ino = (unsigned long long)st.st_ino;
        id.path.clear();
    }
    return id;
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists != b.exists) return false;
    if (a.exists) return a.dev == b.dev && a.ino == b.ino;
    return a.path == b.path;
}

}  // namespace rt
