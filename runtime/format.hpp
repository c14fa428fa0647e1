// Formatted, free-format (list-directed) and fixed-column I/O with the system's edit-descriptor
// lists, taken verbatim: "(TR6,I3,6D16.7)", "(/,TR6,'KOEFICIENT PRESNOSTI  TST =',D15.6)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/units.hpp"

namespace rt {

// --- values of a write ---
template <typename T>
struct Range {
    const T* p;
    int n;
};
// n consecutive values starting at p (n <= 0: none).
template <typename T>
Range<T> range(const T* p, int n) {
    return Range<T>{p, n};
}

struct Item {
    enum Kind { Int, Real8, Real4, Text } kind;
    long long i = 0;
    double d = 0.0;
    std::string_view s;
};

class Items {
public:
    Items& add(int v) { return push(Item{Item::Int, v, 0.0, {}}); }
    Items& add(long v) { return push(Item{Item::Int, v, 0.0, {}}); }
    Items& add(long long v) { return push(Item{Item::Int, v, 0.0, {}}); }
    Items& add(double v) { return push(Item{Item::Real8, 0, v, {}}); }
    Items& add(float v) { return push(Item{Item::Real4, 0, double(v), {}}); }
    Items& add(std::string_view v) { return push(Item{Item::Text, 0, 0.0, v}); }
    Items& add(const std::string& v) { return add(std::string_view(v)); }
    Items& add(const char* v) { return add(std::string_view(v)); }
    template <typename T>
    Items& add(Range<T> r) {
        for (int k = 0; k < r.n; ++k) add(r.p[k]);
        return *this;
    }
    const std::vector<Item>& list() const { return items_; }
    void clear() { items_.clear(); }

private:
    Items& push(const Item& it) {
        items_.push_back(it);
        return *this;
    }
    std::vector<Item> items_;
};

template <typename... A>
Items make_items(const A&... a) {
    Items it;
    (it.add(a), ...);
    return it;
}

namespace detail {
// One table of values reused by the writes below, so that a warm write allocates nothing.
// The arguments of a write are all evaluated before it fills the table.
Items& scratch_items();
template <typename... A>
const Items& fill_scratch(const A&... a) {
    Items& it = scratch_items();
    it.clear();
    (it.add(a), ...);
    return it;
}
}  // namespace detail

// --- formatted write ---
// The lines a write with this layout produces (each format is parsed once and cached).
// A malformed layout, or one that would repeat texts, moves or line ends without end, ends
// the run with an rt::Failure; a value of the wrong kind for its field (a text for I) is a
// fault of the caller: an assertion in debug builds, asterisks in release builds.
std::vector<std::string> format_lines(std::string_view fmt, const Items& items);
void write_fmt_items(int unit, std::string_view fmt, const Items& items);
template <typename... A>
void write_fmt(int unit, std::string_view fmt, const A&... a) {
    write_fmt_items(unit, fmt, detail::fill_scratch(a...));
}
// Internal write: the first record of the write, blank-padded or cut to len characters.
std::string write_internal_items(int len, std::string_view fmt, const Items& items);
template <typename... A>
std::string write_internal(int len, std::string_view fmt, const A&... a) {
    return write_internal_items(len, fmt, detail::fill_scratch(a...));
}

// --- free-format (list-directed) write ---
std::vector<std::string> list_lines(const Items& items);
void write_list_items(int unit, const Items& items);
template <typename... A>
void write_list(int unit, const A&... a) {
    write_list_items(unit, detail::fill_scratch(a...));
}
// A progress line on the console.
template <typename... A>
void console(const A&... a) {
    write_list_items(kConsole, detail::fill_scratch(a...));
}

// --- fixed-column read ---
// Targets of a read: int&, double&, std::string& (an Aw field sets the string to its w
// characters, blank-padded; A alone takes the rest of the line), and ranges of them.
template <typename T>
struct OutRange {
    T* p;
    int n;
};
template <typename T>
OutRange<T> out_range(T* p, int n) {
    return OutRange<T>{p, n};
}

struct Target {
    enum Kind { Int, Real8, Text } kind;
    void* p;
};

class Targets {
public:
    Targets& add(int& v) { return push(Target{Target::Int, &v}); }
    Targets& add(double& v) { return push(Target{Target::Real8, &v}); }
    Targets& add(std::string& v) { return push(Target{Target::Text, &v}); }
    template <typename T>
    Targets& add(OutRange<T> r) {
        for (int k = 0; k < r.n; ++k) add(r.p[k]);
        return *this;
    }
    const std::vector<Target>& list() const { return targets_; }

private:
    Targets& push(const Target& t) {
        targets_.push_back(t);
        return *this;
    }
    std::vector<Target> targets_;
};

template <typename... A>
Targets make_targets(A&&... a) {
    Targets t;
    (t.add(a), ...);
    return t;
}

enum class ReadStatus { Ok, End, Error };

// Reads one record (more lines when the layout has fewer fields than targets; a read without
// targets still consumes a line). End of file or an unreadable field ends the run with an
// input/output error naming the unit and its file. What a value typed one column too wide
// leaves is read as the format reads it and warns once in the run on standard error, naming the
// file, the line, the field or fields, their columns and the values taken: a numeric field with
// blanks between its characters ("6       0.", blanks ignored), two adjacent numeric fields
// touching (the last column of one and the first of the next not blank), and a line's last
// numeric field, its last column not blank, followed by a digit or a point.
void read_fmt_targets(int unit, std::string_view fmt, const Targets& t);
template <typename... A>
void read_fmt(int unit, std::string_view fmt, A&&... a) {
    read_fmt_targets(unit, fmt, make_targets(a...));
}
// The same, returning End or Error instead of ending the run (for the readers that handle
// these themselves); on Error, why (when given) receives the field, its columns and the line.
ReadStatus read_fmt_status_targets(int unit, std::string_view fmt, const Targets& t, std::string* why = nullptr);
template <typename... A>
ReadStatus read_fmt_status(int unit, std::string_view fmt, A&&... a) {
    return read_fmt_status_targets(unit, fmt, make_targets(a...));
}
// Internal read from a character string with a layout; false when a field is unreadable, and
// then why (when given) receives the field, its columns and the text, as for a unit. With
// line_of naming the unit whose line read last the text is, a numeric field with blanks between
// its characters (or the other marks above) warns as a read of that unit does; with record above
// 0 the text is that record of the unit, and the warning names the record in place of a line.
constexpr int kNoUnit = -1;
bool read_internal_targets(std::string_view text, std::string_view fmt, const Targets& t, std::string* why = nullptr,
                           int line_of = kNoUnit, long long record = 0);
template <typename... A>
bool read_internal(std::string_view text, std::string_view fmt, A&&... a) {
    return read_internal_targets(text, fmt, make_targets(a...));
}

// Text helpers.
std::string trim_right(std::string_view s);
// A text as the messages quote it: tabs as \t, other control and non-ASCII bytes as \xHH,
// cut after 80 characters with "..." added.
std::string message_text(std::string_view s);
// A number as the messages show it: up to 10 significant digits, no trailing zeros ("0.2",
// "30000", "1.234567891e-15"), so that an input value reads as it was written.
std::string message_number(double v);

}  // namespace rt
