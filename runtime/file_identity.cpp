#include "runtime/file_identity.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

namespace rt {

namespace {

constexpr int kMaxLinks = 40;  // links followed in one name, as the system's own lookup does

// Puts the parts of a path in front of those still to be looked up; empty parts and "." drop out.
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

// A folder held open for lookups below it, closed when left.
class Folder {
public:
    explicit Folder(const char* path) : fd_(::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() { close(); }
    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Moves to the folder `part` reaches from here (links followed by the system); false and
    // nowhere when the system cannot take it.
    bool enter(const std::string& part) {
        const int next = ::openat(fd_, part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        close();
        fd_ = next;
        return ok();
    }
    // Moves to the folder PATH names, wherever this one is (an absolute link target starts at the root).
    void move_to(const char* path) {
        close();
        fd_ = ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    }

private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_;
};

// The target of a symbolic link, whatever its length; empty when it cannot be read.
std::string link_target(int folder, const std::string& part) {
    std::vector<char> buf(256);
    for (;;) {
        const ssize_t n = ::readlinkat(folder, part.c_str(), buf.data(), buf.size());
        if (n < 0) return {};
        if (std::size_t(n) < buf.size()) return std::string(buf.data(), std::size_t(n));
        buf.resize(buf.size() * 2);
    }
}

FileIdentity identity_of(const struct stat& st, std::string rest = {}) {
    FileIdentity id;
    id.dev = (unsigned long long)st.st_dev;
    id.ino = (unsigned long long)st.st_ino;
    id.rest = std::move(rest);
    return id;
}

}  // namespace

std::string opened_name(std::string_view field) {
    const std::size_t nul = field.find('\0');
    if (nul != std::string_view::npos) field = field.substr(0, nul);
    std::size_t n = field.size();
    while (n > 0 && field[n - 1] == ' ') --n;
    return std::string(field.substr(0, n));
}

FileIdentity file_identity(std::string_view name_in) {
    const std::string name = opened_name(name_in);
    FileIdentity id;
    if (name.empty()) {  // a blank name reaches no file; two blank names are one
        id.blank = true;
        return id;
    }
    struct stat st;
    if (::stat(name.c_str(), &st) == 0) return identity_of(st);
    // The name is walked part by part from a folder held open (the current one, or the root),
    // so no absolute path is ever needed: the system follows the links that lead somewhere and
    // takes ".." from the folder reached; a dangling link is read, since it creates its target.
    Folder folder(name[0] == '/' ? "/" : ".");
    std::string file;                  // an existing part that is no folder, just reached
    struct stat file_st {};
    std::vector<std::string> pending;  // parts not made yet below the folder
    std::deque<std::string> parts;
    push_parts_front(parts, name);
    int links = 0;
    while (folder.ok() && !parts.empty()) {
        std::string part = std::move(parts.front());
        parts.pop_front();
        if (!pending.empty() || !file.empty()) {
            // Inside a folder not made yet (made as a plain folder), or below a file taken as
            // one: ".." comes back out, other parts stay to be made.
            if (!file.empty()) pending.push_back(std::move(file)), file.clear();
            if (part == "..")
                pending.pop_back();
            else
                pending.push_back(std::move(part));
            continue;
        }
        if (part == "..") {
            folder.enter(part);
            continue;
        }
        if (::fstatat(folder.fd(), part.c_str(), &st, 0) == 0) {
            if (S_ISDIR(st.st_mode))
                folder.enter(part);
            else
                file = std::move(part), file_st = st;
            continue;
        }
        if (::fstatat(folder.fd(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) &&
            links < kMaxLinks) {
            const std::string to = link_target(folder.fd(), part);
            if (!to.empty()) {
                ++links;
                if (to[0] == '/') folder.move_to("/");
                push_parts_front(parts, to);
                continue;
            }
        }
        pending.push_back(std::move(part));
    }
    if (!folder.ok() || ::fstat(folder.fd(), &st) != 0) {
        // A folder on the way cannot be looked up (a folder that may not be searched): the open
        // fails there too, and the name stands for itself.
        id.rest = name;
        return id;
    }
    if (!file.empty()) return identity_of(file_st);
    std::string rest;
    for (const std::string& p : pending) rest += "/" + p;
    return identity_of(st, rest);
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
    if (a.blank || b.blank) return a.blank && b.blank;
    return a.dev == b.dev && a.ino == b.ino && a.rest == b.rest;
}

}  // namespace rt
