#include "runtime/units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "runtime/failure.hpp"
#include "runtime/file_identity.hpp"

namespace rt {

namespace {

constexpr std::size_t kFlushAt = 1 << 20;  // buffered output is written out beyond this size

struct Unit {
    std::string name;
    Form form = Form::Formatted;
    Access access = Access::Sequential;
    long long reclen = 0;  // bytes per record (direct access)
    int fd = -1;
    long long size = 0;    // current file size in bytes (direct access)

    // Formatted sequential reading: the whole file, read at the first read.
    bool loaded = false;
    std::string text;
    std::size_t rpos = 0;
    int lines = 0;  // lines read so far: the number of the line read last
    std::size_t last_start = 0, last_size = 0;  // the line read last, within text

    // Sequential writing (formatted and unformatted): old contents go at the first write.
    bool writing = false;
    long long wpos = 0;    // file offset where the pending output goes
    std::string wbuf;

    // Unformatted sequential reading position.
    long long spos = 0;

    // Direct access: the size the file had when it was opened, and the records whose padding
    // over those old bytes has been zeroed.
    long long old_size = 0;
    std::vector<bool> padded;

    // Why the file could be opened for reading only ("" when it is open for writing too).
    std::string write_refused;

    // The file's identity, for the record cache.
    unsigned long long dev = 0, ino = 0;
};

// Records of unformatted direct files read in this run, kept in memory so that reading a
// record again (the plate solutions and half-space records are read on every contact pass)
// costs no system call. Every write through a unit drops what it overlaps; a file's records
// are trusted again after a close only while its size and modification time are unchanged.
struct CachedFile {
    std::map<long long, std::vector<char>> records;  // bytes read, by record offset
    std::map<long long, int> reads;                  // how often a record not kept yet was read
    long long size = -1;                             // size and modification time at the
    long long mtime_ns = -1;                         // last close; -1 while a unit has it open
};
constexpr std::size_t kCacheBytes = std::size_t(384) << 20;  // the most the cache holds

std::map<int, Unit>& table();

}  // namespace

struct UnitTable::Files {
    std::map<int, Unit> units;
    std::set<std::string> notes;  // texts already said once in this run (first_time)
    std::map<std::pair<unsigned long long, unsigned long long>, CachedFile> cache;
    std::size_t cached_bytes = 0;
};

namespace {
UnitTable* active_table = nullptr;  // the table the unit functions address
}  // namespace

UnitTable::Files& active_files() {
    static UnitTable::Files fallback;  // used by code that runs without a table
    return active_table ? *active_table->files_ : fallback;
}

namespace {

CachedFile* cached_file(const Unit& u) {
    auto& c = active_files().cache;
    auto it = c.find({u.dev, u.ino});
    return it == c.end() ? nullptr : &it->second;
}

void drop_records(CachedFile& f, std::map<long long, std::vector<char>>::iterator from,
                  std::map<long long, std::vector<char>>::iterator to) {
    for (auto it = from; it != to; ++it) active_files().cached_bytes -= it->second.size();
    f.records.erase(from, to);
}

// Forgets the cached bytes of the file that overlap [from, to) (all of them when to < 0).
void forget(const Unit& u, long long from = 0, long long to = -1) {
    CachedFile* f = cached_file(u);
    if (!f || (f->records.empty() && f->reads.empty())) return;
    if (to < 0) {
        drop_records(*f, f->records.begin(), f->records.end());
        f->reads.clear();
        return;
    }
    f->reads.erase(f->reads.lower_bound(from), f->reads.lower_bound(to));
    auto it = f->records.begin();
    while (it != f->records.end() && it->first < to) {
        auto next = std::next(it);
        if (it->first + (long long)it->second.size() > from) drop_records(*f, it, next);
        it = next;
    }
}

long long mtime_ns(const struct stat& st) { return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec; }

}  // namespace

UnitTable::UnitTable() : files_(std::make_unique<Files>()), previous_(active_table) { active_table = this; }

UnitTable::~UnitTable() {
    // A run that ends by an error unwinds through here: its files are flushed and kept; an error
    // while doing so can no longer be reported.
    UnitTable* addressed = active_table;
    active_table = this;
    try {
        close_all();
    } catch (...) {
    }
    active_table = addressed == this ? previous_ : addressed;
}

namespace {

std::map<int, Unit>& table() { return active_files().units; }

std::string errno_text() { return std::strerror(errno); }

// A file opened for reading only reports, at the first write, why it could not be opened for writing.
void require_writable(int unit, const Unit& u) {
    if (!u.write_refused.empty()) io_error(unit, "cannot open file for writing: " + u.write_refused);
}

void write_all(Unit& u, int unit, const char* data, std::size_t bytes, long long offset) {
    require_writable(unit, u);
    while (bytes > 0) {
        const ssize_t n = ::pwrite(u.fd, data, bytes, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            io_error(unit, "write failed: " + errno_text());
        }
        data += n;
        bytes -= std::size_t(n);
        offset += n;
    }
}

void flush_unit(int unit, Unit& u) {
    if (u.fd < 0 || u.wbuf.empty()) return;
    write_all(u, unit, u.wbuf.data(), u.wbuf.size(), u.wpos);
    u.wpos += (long long)u.wbuf.size();
    u.wbuf.clear();
}

// Starts sequential writing at the current position: what follows it in the file goes.
void begin_writing(int unit, Unit& u, long long at) {
    if (u.writing) return;
    require_writable(unit, u);
    forget(u);
    if (::ftruncate(u.fd, at) != 0) io_error(unit, "cannot truncate file: " + errno_text());
    u.writing = true;
    u.wpos = at;
}

void release(int unit, Unit& u, bool remove) {
    flush_unit(unit, u);
    if (CachedFile* f = cached_file(u)) {
        struct stat st;
        if (remove || u.fd < 0 || ::fstat(u.fd, &st) != 0) {
            forget(u);
            active_files().cache.erase({u.dev, u.ino});
        } else {
            f->size = (long long)st.st_size;
            f->mtime_ns = mtime_ns(st);
        }
    }
    if (u.fd >= 0) ::close(u.fd);
    u.fd = -1;
    if (remove) ::unlink(u.name.c_str());
}

Unit& connected(int unit) {
    auto it = table().find(unit);
    if (it == table().end()) io_error(unit, "unit is not connected");
    return it->second;
}

Unit& connected_as(int unit, Form form, Access access) {
    Unit& u = connected(unit);
    if (u.form != form || u.access != access) io_error(unit, "unit is connected for another kind of access");
    return u;
}

// The unit for a text transfer; an unconnected unit is opened on "fort.<unit>".
Unit& text_unit(int unit) {
    auto it = table().find(unit);
    if (it == table().end()) {
        open(unit, "fort." + std::to_string(unit));
        it = table().find(unit);
    }
    Unit& u = it->second;
    if (u.form != Form::Formatted || u.access != Access::Sequential)
        io_error(unit, "unit is connected for another kind of access");
    return u;
}

bool same_file(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The padding of record rec from `from` to `to` is zero: bytes the file held before the run
// are cleared once per record (holes punched, or zeros written where the file system cannot);
// beyond them the file is extended without writing.
void zero_old_padding(int unit, Unit& u, int rec, long long from, long long to) {
    to = std::min(to, u.old_size);
    if (from >= to) return;
    if (u.padded.size() <= std::size_t(rec)) u.padded.resize(std::size_t(rec) + 1, false);
    if (u.padded[std::size_t(rec)]) return;
    if (::fallocate(u.fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, from, to - from) != 0) {
        const std::string zeros(1 << 16, '\0');
        for (long long at = from; at < to; at += (long long)zeros.size())
            write_all(u, unit, zeros.data(), std::size_t(std::min<long long>(to - at, (long long)zeros.size())), at);
    }
    u.padded[std::size_t(rec)] = true;
}

long long record_offset(int unit, const Unit& u, int rec) {
    if (rec < 1) io_error(unit, "record number " + std::to_string(rec) + " out of range");
    return (long long)(rec - 1) * u.reclen;
}

// The pieces of a record that hold bytes, in order; returns how many bytes they hold.
template <class Piece>
std::size_t gather(std::initializer_list<Piece> pieces, std::vector<iovec>& iov) {
    std::size_t total = 0;
    for (const Piece& p : pieces) {
        if (p.bytes == 0) continue;
        iov.push_back(iovec{const_cast<void*>(static_cast<const void*>(p.data)), p.bytes});
        total += p.bytes;
    }
    return total;
}

// Moves the pieces between memory and the file from offset at on, going on after a partial
// transfer or an interruption; move is ::pwritev or ::preadv. False when a call moved nothing
// (the file ends there).
bool move_all(int unit, const Unit& u, std::vector<iovec>& iov, long long at,
              ssize_t (*move)(int, const iovec*, int, off_t), const char* failed) {
    std::size_t k = 0;
    while (k < iov.size()) {
        const ssize_t n = move(u.fd, &iov[k], int(std::min<std::size_t>(iov.size() - k, 1024)), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            io_error(unit, failed + errno_text());
        }
        if (n == 0) return false;
        at += n;
        std::size_t left = std::size_t(n);
        while (k < iov.size() && left >= iov[k].iov_len) left -= iov[k++].iov_len;
        if (left > 0) {
            iov[k].iov_base = static_cast<char*>(iov[k].iov_base) + left;
            iov[k].iov_len -= left;
        }
    }
    return true;
}

}  // namespace

void open(int unit, std::string_view name_in, Form form, Access access, int recl) {
    const std::string name = opened_name(name_in);
    auto it = table().find(unit);
    if (it != table().end()) {
        if (same_file(it->second.name, name)) return;
        close(unit);
    }
    if (name.empty()) io_error(unit, "blank file name");
    if (access == Access::Direct && recl <= 0) io_error(unit, "direct access needs a record length");
    Unit u;
    u.name = name;
    u.form = form;
    u.access = access;
    u.reclen = access == Access::Direct ? (form == Form::Unformatted ? 4LL * recl : (long long)recl) : 0;
    u.fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const int refused = u.fd < 0 ? errno : 0;
    // An input that may not be written is read all the same; the first write reports why.
    if (u.fd < 0 && (refused == EACCES || refused == EROFS || refused == EPERM)) {
        u.fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (u.fd >= 0) u.write_refused = std::strerror(refused);
    }
    if (u.fd < 0) {
        throw Failure(program_name() + ": input/output error: cannot open file: " + std::strerror(refused) +
                          ", unit " + std::to_string(unit) + ", file \"" + name + "\"",
                      kExitIoError);
    }
    struct stat st;
    if (::fstat(u.fd, &st) == 0) {
        // One file on two units would have each unit write over what the other keeps there.
        for (const auto& [other, o] : table()) {
            if (o.fd < 0 || o.dev != (unsigned long long)st.st_dev || o.ino != (unsigned long long)st.st_ino) continue;
            ::close(u.fd);
            throw Failure(program_name() + ": input/output error: cannot open file: it is connected to unit " +
                              std::to_string(other) + " as \"" + o.name + "\", unit " + std::to_string(unit) +
                              ", file \"" + name + "\"",
                          kExitIoError);
        }
        u.size = (long long)st.st_size;
        u.dev = (unsigned long long)st.st_dev;
        u.ino = (unsigned long long)st.st_ino;
        // Records kept from an earlier connection hold only while the file is as it was left.
        if (CachedFile* f = cached_file(u)) {
            if (f->size != (long long)st.st_size || f->mtime_ns != mtime_ns(st) ||
                form != Form::Unformatted || access != Access::Direct)
                forget(u);
            f->size = f->mtime_ns = -1;
        }
    }
    u.old_size = u.size;
    table()[unit] = std::move(u);
}

void close(int unit) {
    auto it = table().find(unit);
    if (it == table().end()) return;
    release(unit, it->second, false);
    table().erase(it);
}

void close_delete(int unit) {
    auto it = table().find(unit);
    if (it == table().end()) return;
    release(unit, it->second, true);
    table().erase(it);
}

bool is_open(int unit) { return table().count(unit) > 0; }

std::string file_name(int unit) {
    auto it = table().find(unit);
    return it == table().end() ? std::string() : it->second.name;
}

void io_error(int unit, std::string_view what, std::string_view after) {
    std::string msg = program_name() + ": input/output error: " + std::string(what) + ", unit " +
                      std::to_string(unit);
    const std::string file = file_name(unit);
    if (!file.empty()) msg += ", file \"" + file + "\"";
    if (!after.empty()) msg += ": " + std::string(after);
    throw Failure(msg, kExitIoError);
}

void flush_all() {
    std::fflush(stdout);
    for (auto& [unit, u] : table()) {
        try {
            flush_unit(unit, u);
        } catch (const Failure&) {
            // A unit that cannot be flushed while the run is ending keeps what it has.
        }
    }
}

void close_all() {
    std::fflush(stdout);
    while (!table().empty()) close(table().begin()->first);
}

// --- formatted sequential text ---

void write_line(int unit, std::string_view line) {
    if (unit == kConsole) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        return;
    }
    Unit& u = text_unit(unit);
    if (!u.writing) {
        // Lines already read stay; everything after them goes.
        long long at = 0;
        if (u.loaded) at = (long long)u.rpos;
        begin_writing(unit, u, at);
    }
    u.wbuf.append(line.data(), line.size());
    u.wbuf.append("\r\n");
    if (u.wbuf.size() >= kFlushAt) flush_unit(unit, u);
}

bool read_line(int unit, std::string& line) {
    Unit& u = text_unit(unit);
    if (!u.loaded) {
        flush_unit(unit, u);
        struct stat st;
        if (::fstat(u.fd, &st) != 0) io_error(unit, "cannot read file: " + errno_text());
        u.text.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        while (got < u.text.size()) {
            const ssize_t n = ::pread(u.fd, &u.text[got], u.text.size() - got, (off_t)got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) io_error(unit, "read failed: " + errno_text());
            if (n == 0) break;
            got += std::size_t(n);
        }
        u.text.resize(got);
        u.loaded = true;
        u.rpos = 0;
    }
    if (u.rpos >= u.text.size()) return false;
    const std::size_t nl = u.text.find('\n', u.rpos);
    std::size_t end = nl == std::string::npos ? u.text.size() : nl;
    line.assign(u.text, u.rpos, end - u.rpos);
    u.last_start = u.rpos;
    u.rpos = nl == std::string::npos ? u.text.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    u.last_size = line.size();
    ++u.lines;
    return true;
}

int lines_read(int unit) {
    const auto it = table().find(unit);
    return it == table().end() ? 0 : it->second.lines;
}

std::string line_read_last(int unit) {
    const auto it = table().find(unit);
    if (it == table().end() || it->second.lines == 0) return "";
    return it->second.text.substr(it->second.last_start, it->second.last_size);
}

bool first_time(std::string_view text) { return active_files().notes.emplace(text).second; }

std::string read_line_or_fail(int unit) {
    std::string line;
    if (!read_line(unit, line)) end_of_text(unit);
    return line;
}

void end_of_text(int unit) {
    const auto it = table().find(unit);
    if (it != table().end() && it->second.loaded && it->second.text.empty())
        io_error(unit, "end of file", empty_file_note("line"));
    io_error(unit, "end of file");
}

// --- unformatted direct access ---

void write_direct(int unit, int rec, std::initializer_list<ConstBytes> pieces) {
    Unit& u = connected_as(unit, Form::Unformatted, Access::Direct);
    require_writable(unit, u);
    const long long off = record_offset(unit, u, rec);
    std::vector<iovec> iov;
    const std::size_t total = gather(pieces, iov);
    if ((long long)total > u.reclen) io_error(unit, "record too long for the record length");
    forget(u, off, off + u.reclen);
    if (!move_all(unit, u, iov, off, ::pwritev, "write failed: ")) io_error(unit, "write failed: nothing written");
    zero_old_padding(unit, u, rec, off + (long long)total, off + u.reclen);
    // The rest of the record is zero padding: extend the file over it without writing it.
    if (off + u.reclen > u.size) {
        if (::ftruncate(u.fd, off + u.reclen) != 0) io_error(unit, "cannot extend file: " + errno_text());
        u.size = off + u.reclen;
    }
}

void write_direct_records(int unit, int first, int count, const void* data, std::size_t stride,
                          std::size_t bytes) {
    if (count <= 0) return;
    Unit& u = connected_as(unit, Form::Unformatted, Access::Direct);
    require_writable(unit, u);
    const long long off = record_offset(unit, u, first);
    if ((long long)bytes > u.reclen) io_error(unit, "record too long for the record length");
    const long long end = off + (long long)count * u.reclen;
    forget(u, off, end);
    // The padding goes in as zeros too, so that consecutive records make one stretch of the file.
    const std::vector<char> zeros(std::size_t(u.reclen) - bytes, '\0');
    std::vector<iovec> iov;
    iov.reserve(std::size_t(count) * 2);
    const char* p = static_cast<const char*>(data);
    for (int i = 0; i < count; ++i, p += stride) {
        if (bytes > 0) iov.push_back(iovec{const_cast<char*>(p), bytes});
        if (!zeros.empty()) iov.push_back(iovec{const_cast<char*>(zeros.data()), zeros.size()});
    }
    if (!move_all(unit, u, iov, off, ::pwritev, "write failed: ")) io_error(unit, "write failed: nothing written");
    if (end > u.size) u.size = end;
}

namespace {

// Reads record rec of a direct unit; `count` says whether the read counts towards keeping the
// record in memory.
void read_record(int unit, int rec, std::initializer_list<MutBytes> pieces, bool count) {
    Unit& u = connected_as(unit, Form::Unformatted, Access::Direct);
    const long long off = record_offset(unit, u, rec);
    std::vector<iovec> iov;
    const std::size_t total = gather(pieces, iov);
    if ((long long)total > u.reclen) io_error(unit, "short record: record " + std::to_string(rec) + " holds fewer values than read");
    if (off + u.reclen > u.size)
        io_error(unit, "record " + std::to_string(rec) + " past the end of the file");
    auto& files = active_files();
    CachedFile* f = cached_file(u);
    if (f) {
        auto it = f->records.find(off);
        if (it != f->records.end() && it->second.size() >= total) {
            const char* from = it->second.data();
            for (const iovec& v : iov) {
                std::memcpy(v.iov_base, from, v.iov_len);
                from += v.iov_len;
            }
            return;
        }
    }
    const std::vector<iovec> parts = iov;  // move_all advances iov
    if (!move_all(unit, u, iov, off, ::preadv, "read failed: "))
        io_error(unit, "record " + std::to_string(rec) + " past the end of the file");
    // A record is kept from its third read on: most records are read once or twice in a run,
    // and keeping them would only cost memory.
    if (!count || files.cached_bytes + total > kCacheBytes) return;
    if (!f) f = &files.cache[{u.dev, u.ino}];
    if (++f->reads[off] < 3) return;
    f->reads.erase(off);
    std::vector<char>& bytes = f->records[off];
    files.cached_bytes -= bytes.size();
    bytes.resize(total);
    char* to = bytes.data();
    for (const iovec& v : parts) {
        std::memcpy(to, v.iov_base, v.iov_len);
        to += v.iov_len;
    }
    files.cached_bytes += total;
}

}  // namespace

void read_direct(int unit, int rec, std::initializer_list<MutBytes> pieces) { read_record(unit, rec, pieces, true); }

void read_direct_once_more(int unit, int rec, void* data, std::size_t bytes) {
    read_record(unit, rec, {MutBytes{data, bytes}}, false);
}

long long direct_record_count(int unit) {
    Unit& u = connected(unit);
    if (u.access != Access::Direct || u.reclen <= 0) return 0;
    return u.size / u.reclen;
}

// --- unformatted sequential ---

void write_sequential(int unit, const void* data, std::size_t bytes) {
    Unit& u = connected_as(unit, Form::Unformatted, Access::Sequential);
    if (bytes > 0x7fffffffu) io_error(unit, "record too long");
    begin_writing(unit, u, u.spos);
    const std::uint32_t len = std::uint32_t(bytes);
    char frame[4];
    std::memcpy(frame, &len, 4);
    u.wbuf.append(frame, 4);
    u.wbuf.append(static_cast<const char*>(data), bytes);
    u.wbuf.append(frame, 4);
    u.spos += 8 + (long long)bytes;
    if (u.wbuf.size() >= kFlushAt) flush_unit(unit, u);
}

void read_sequential(int unit, void* data, std::size_t bytes) {
    Unit& u = connected_as(unit, Form::Unformatted, Access::Sequential);
    flush_unit(unit, u);
    std::uint32_t len = 0;
    const ssize_t h = ::pread(u.fd, &len, 4, u.spos);
    if (h == 0) io_error(unit, "end of file");
    if (h != 4) io_error(unit, "truncated record");
    if (len < bytes) io_error(unit, "short record: it holds fewer values than read");
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::pread(u.fd, static_cast<char*>(data) + got, bytes - got, u.spos + 4 + (long long)got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) io_error(unit, "truncated record");
        got += std::size_t(n);
    }
    std::uint32_t tail = 0;
    if (::pread(u.fd, &tail, 4, u.spos + 4 + (long long)len) != 4 || tail != len)
        io_error(unit, "corrupt record framing");
    u.spos += 8 + (long long)len;
}

void rewind(int unit) {
    Unit& u = connected(unit);
    flush_unit(unit, u);
    u.writing = false;
    u.spos = 0;
    u.rpos = 0;
    u.lines = 0;
    u.loaded = false;
}

// --- formatted direct access ---

void write_direct_text(int unit, int rec, std::string_view text) {
    Unit& u = connected_as(unit, Form::Formatted, Access::Direct);
    const long long off = record_offset(unit, u, rec);
    if ((long long)text.size() > u.reclen) io_error(unit, "record too long for the record length");
    std::string r(text);
    r.resize(std::size_t(u.reclen), ' ');
    forget(u, off, off + u.reclen);
    write_all(u, unit, r.data(), r.size(), off);
    if (off + u.reclen > u.size) u.size = off + u.reclen;
}

std::string read_direct_text(int unit, int rec) {
    Unit& u = connected_as(unit, Form::Formatted, Access::Direct);
    const long long off = record_offset(unit, u, rec);
    if (off + u.reclen > u.size) io_error(unit, "record " + std::to_string(rec) + " past the end of the file");
    std::string r(std::size_t(u.reclen), ' ');
    std::size_t got = 0;
    while (got < r.size()) {
        const ssize_t n = ::pread(u.fd, &r[got], r.size() - got, off + (long long)got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) io_error(unit, "record " + std::to_string(rec) + " past the end of the file");
        got += std::size_t(n);
    }
    return r;
}

}  // namespace rt
