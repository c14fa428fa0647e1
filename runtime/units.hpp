// Unit table and files: units are addressed by number, as the routines of the system do.
//
// Formatted sequential text: lines end CR LF; old contents go only when the run first writes.
// Unformatted direct: record r at byte 4*RECL*(r-1), values at its start, zero bytes after them,
// never truncated (the padding is left to the file system as holes).
// Unformatted sequential: each record framed by its 32-bit byte length before and after.
// Formatted direct: fixed-length text records without line ends.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

// The files of one run by unit number. While a table exists, the unit functions below address
// it (the newest one, when several exist); at its end it closes (keeps) its files and the
// table before it is addressed again. Without any table a default one is used.
class UnitTable {
public:
    UnitTable();
    ~UnitTable();
    UnitTable(const UnitTable&) = delete;
    UnitTable& operator=(const UnitTable&) = delete;
    struct Files;

private:
    std::unique_ptr<Files> files_;
    UnitTable* previous_;
    friend Files& active_files();
};

enum class Form { Formatted, Unformatted };
enum class Access { Sequential, Direct };

// Standard output: progress lines and console prints (plain LF line ends).
constexpr int kConsole = 6;

// Opens (or creates) a file on a unit. Reopening a unit on its own file changes nothing;
// opening a connected unit on another file first closes the old connection. A file that another
// unit holds, under any name or link, is not connected a second time: an input/output error.
// recl counts 4-byte units for unformatted direct files and characters for formatted direct ones.
void open(int unit, std::string_view name, Form form = Form::Formatted,
          Access access = Access::Sequential, int recl = 0);
void close(int unit);         // keeps the file; a unit that is not open is no error
void close_delete(int unit);  // deletes the file (scratch files); not open: no error
bool is_open(int unit);
std::string file_name(int unit);  // "" when not open
// Ends the run with an input/output error naming the error, the unit and its file; a non-empty
// AFTER follows the file's name (what the file is, for instance empty).
[[noreturn]] void io_error(int unit, std::string_view what, std::string_view after = {});
void flush_all();
void close_all();  // at the normal end of a run: closes (keeps) every unit

// --- formatted sequential text ---
// Writes one line. An unconnected unit is opened on "fort.<unit>" first.
void write_line(int unit, std::string_view line);
// Reads the next line without its line end (LF or CR LF); false at the end of the file.
bool read_line(int unit, std::string& line);
// Reads the next line; the end of the file ends the run with an input/output error.
std::string read_line_or_fail(int unit);
// The number of lines read from a text unit since it was opened or rewound: the number of the
// line read last (0 when the unit is not open).
int lines_read(int unit);
// The text of that line, without its line end ("" when none was read).
std::string line_read_last(int unit);
// True the first time this run's unit table sees TEXT, false after: a message about a file
// that the run reads more than once is said once.
bool first_time(std::string_view text);
// Ends the run at the end of a text unit's file with an input/output error; a file that holds
// no line at all says that it may not have been there before the run.
[[noreturn]] void end_of_text(int unit);

// --- unformatted direct access ---
struct ConstBytes {
    const void* data;
    std::size_t bytes;
};
struct MutBytes {
    void* data;
    std::size_t bytes;
};
// Writes the pieces one after the other at the start of record rec (1-based).
void write_direct(int unit, int rec, std::initializer_list<ConstBytes> pieces);
// Writes count records from record first on, record first+i holding `bytes` bytes from
// data + i*stride and zeros after them: what count calls of write_direct would leave, in a few
// system calls.
void write_direct_records(int unit, int first, int count, const void* data, std::size_t stride,
                          std::size_t bytes);
// Reads the pieces from the start of record rec; a record past the end of the file or
// pieces longer than the record end the run with an input/output error.
void read_direct(int unit, int rec, std::initializer_list<MutBytes> pieces);
inline void write_direct(int unit, int rec, const void* data, std::size_t bytes) {
    write_direct(unit, rec, {ConstBytes{data, bytes}});
}
inline void read_direct(int unit, int rec, void* data, std::size_t bytes) {
    read_direct(unit, rec, {MutBytes{data, bytes}});
}
// Reads record rec as read_direct does, for a check that reads records once more than the run
// does: the read does not count towards keeping the record in memory.
void read_direct_once_more(int unit, int rec, void* data, std::size_t bytes);
// Number of whole records the file holds (its size divided by the record length).
long long direct_record_count(int unit);

// --- unformatted sequential ---
void write_sequential(int unit, const void* data, std::size_t bytes);
// Reads the next record into data; the end of the file or a record shorter than bytes ends
// the run with an input/output error. A longer record is read in part and passed over.
void read_sequential(int unit, void* data, std::size_t bytes);
void rewind(int unit);

// --- formatted direct access (fixed-length text records, no line ends) ---
void write_direct_text(int unit, int rec, std::string_view text);  // padded with blanks
std::string read_direct_text(int unit, int rec);

}  // namespace rt
