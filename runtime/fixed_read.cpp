// Fixed-column reads: fields taken by column from one line, more lines when the layout has
// fewer fields than the read has targets.
#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/failure.hpp"
#include "runtime/format.hpp"
#include "runtime/format_parse.hpp"
#include "runtime/units.hpp"

namespace rt {

namespace {

using fmt::Layout;
using fmt::Op;
using fmt::Step;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// An integer field: blanks ignored, an optional sign first, digits; all blank is 0.
bool parse_int(std::string_view f, int& out) {
    bool neg = false, started = false, digits = false;
    long long v = 0;
    for (char c : f) {
        if (c == ' ') continue;
        if ((c == '+' || c == '-') && !started) {
            neg = c == '-';
            started = true;
            continue;
        }
        if (!is_digit(c)) return false;
        started = digits = true;
        v = v * 10 + (c - '0');
        if (v > -(long long)INT_MIN) return false;
    }
    if (!digits) {
        if (started) return false;  // a sign alone
        out = 0;
        return true;
    }
    if (neg) v = -v;
    if (v > INT_MAX) return false;
    out = int(v);
    return true;
}

// The significant digits of a real field, then its decimal exponent, for strtod.
char g_number[fmt::kMaxNumber + 32];

// A real field: [sign] digits [. digits] [exponent], blanks ignored, all blank is 0. Without a
// decimal point the last d digits are decimals. The exponent is E, D, e or d with an optional
// sign, or a sign alone ("1.5+3"). A value beyond the range of a double is unreadable.
bool parse_real(std::string_view f, int d, double& out) {
    bool neg = false, started = false, point = false, mant_digits = false;
    bool in_exp = false, exp_signed = false, exp_digits = false, exp_neg = false;
    long long frac = 0, ex = 0;
    int nd = 0;
    for (char c : f) {
        if (c == ' ') continue;
        if (!in_exp) {
            if (is_digit(c)) {
                started = mant_digits = true;
                if (point) ++frac;
                if (nd > 0 || c != '0') g_number[nd++] = c;
            } else if (c == '.') {
                if (point) return false;
                started = point = true;
            } else if (c == '+' || c == '-') {
                if (!started) {
                    neg = c == '-';
                    started = true;
                } else {
                    if (!mant_digits) return false;
                    in_exp = exp_signed = true;
                    exp_neg = c == '-';
                }
            } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
                if (!mant_digits) return false;
                in_exp = true;
            } else {
                return false;
            }
        } else if (is_digit(c)) {
            exp_digits = true;
            ex = std::min(ex * 10 + (c - '0'), 100000000LL);
        } else if ((c == '+' || c == '-') && !exp_signed && !exp_digits) {
            exp_signed = true;
            exp_neg = c == '-';
        } else {
            return false;
        }
    }
    if (!started) {
        out = 0.0;
        return true;
    }
    if (!mant_digits || (in_exp && !exp_digits)) return false;
    if (nd == 0) {
        out = neg ? -0.0 : 0.0;
        return true;
    }
    const long long scale = (exp_neg ? -ex : ex) - (point ? frac : d);
    g_number[nd] = 'e';
    char* end = std::to_chars(g_number + nd + 1, g_number + sizeof g_number - 1, scale).ptr;
    *end = '\0';
    const double v = std::strtod(g_number, nullptr);
    if (std::isinf(v)) return false;
    out = neg ? -v : v;
    return true;
}

// Where a read stopped on an unreadable field.
struct BadField {
    const Step* step = nullptr;
    std::size_t col = 0;  // first column, 0-based
    std::string field, line;
};

// Reads one field of step s at column pos of cur into t; false when it is unreadable.
bool read_field(const Step& s, std::string_view cur, std::size_t& pos, const Target& t) {
    const std::string_view rest = pos < cur.size() ? cur.substr(pos) : std::string_view();
    if (s.op == Op::Alpha) {
        if (t.kind != Target::Text) {
            assert(!"a number target for a text field");
            return false;
        }
        std::string& out = *static_cast<std::string*>(t.p);
        if (s.w == 0) {
            out.assign(rest);
            pos = std::max(pos, cur.size());
        } else {
            out.assign(rest.substr(0, std::size_t(s.w)));
            out.resize(std::size_t(s.w), ' ');
            pos += std::size_t(s.w);
        }
        return true;
    }
    const std::string_view f = rest.substr(0, std::size_t(s.w));
    pos += std::size_t(s.w);
    if (s.op == Op::Int) {
        if (t.kind != Target::Int) {
            assert(!"a target of the wrong kind for an integer field");
            return false;
        }
        return parse_int(f, *static_cast<int*>(t.p));
    }
    if (t.kind != Target::Real8) {
        assert(!"a target of the wrong kind for a real field");
        return false;
    }
    return parse_real(f, s.d, *static_cast<double*>(t.p));
}

// A numeric field with blanks between its characters ("6       0."): the read ignores them, so
// it takes the characters as one number, as a value typed one column too wide leaves the field
// after it.
bool blanks_inside(std::string_view f) {
    const std::size_t first = f.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    const std::size_t last = f.find_last_not_of(' ');
    return f.substr(first, last - first + 1).find(' ') != std::string_view::npos;
}

bool is_blank_at(std::string_view line, std::size_t col) { return col >= line.size() || line[col] == ' '; }

// Something a read takes as written that a value typed one column off leaves: a numeric field
// with blanks between its characters, two numeric fields touching with no blank between them,
// or a line's last numeric field running on into the column after it.
struct FieldNote {
    enum Kind { Blanks, Touch, Past } kind = Blanks;
    const Step* step = nullptr;
    std::size_t col = 0;   // first column, 0-based
    std::string_view field, line;
    std::string value;     // the value taken, as the messages show it
    const Step* step2 = nullptr;  // Touch: the field after it
    std::size_t col2 = 0;
    std::string_view field2;
    std::string value2;
};

// The value a numeric target holds, as the messages show it.
std::string value_text(const Target& t) {
    return t.kind == Target::Int ? std::to_string(*static_cast<int*>(t.p)) : message_number(*static_cast<double*>(t.p));
}

std::string_view field_at(std::string_view line, std::size_t col, int w) {
    return line.substr(std::min(col, line.size()), std::size_t(w));
}

// A note of this kind on the field of step s at column col of line, read into t.
FieldNote note_on(FieldNote::Kind kind, const Step& s, std::size_t col, std::string_view line, const Target& t) {
    FieldNote n;
    n.kind = kind;
    n.step = &s;
    n.col = col;
    n.field = field_at(line, col, s.w);
    n.line = line;
    n.value = value_text(t);
    return n;
}

// Carries out one read; next(cur) supplies the next line and returns false at the end;
// note(f) hears of every numeric field read as written that looks typed one column off.
template <class Next, class Note>
ReadStatus run_read(std::string_view fmtext, const std::vector<Target>& targets, Next&& next, BadField& bad,
                    Note&& note) {
    const Layout& L = fmt::layout(fmtext);
    std::string_view cur;
    if (!next(cur)) return ReadStatus::End;
    std::size_t pos = 0, k = 0;
    long long work = 0;
    // The last field read from the current line, for the touching and running-on checks.
    struct Last {
        const Step* step = nullptr;  // nullptr: none, or a text field
        std::size_t col = 0, k = 0;
        bool blanks = false;
    } last;
    // A line ends: its last numeric field, its last column written, followed by a digit or a point.
    auto line_done = [&] {
        if (last.step != nullptr && !last.blanks) {
            const std::size_t after = last.col + std::size_t(last.step->w);
            if (!is_blank_at(cur, after - 1) && after < cur.size() &&
                (is_digit(cur[after]) || cur[after] == '.')) {
                FieldNote n = note_on(FieldNote::Past, *last.step, last.col, cur, targets[last.k]);
                n.col2 = after;
                note(n);
            }
        }
        last = Last{};
    };
    fmt::Walker walk(L);
    for (;;) {
        const Step* step = walk.next(work);
        if (work > fmt::kWorkLimit) fmt::runaway(fmtext);
        if (step == nullptr) {
            if (k >= targets.size()) {
                line_done();
                return ReadStatus::Ok;
            }
            if (!L.revert_has_data) {
                assert(!"targets left over for a layout without fields to fill them");
                return ReadStatus::Ok;
            }
            line_done();
            if (!next(cur)) return ReadStatus::End;
            pos = 0;
            work += 64;
            walk.restart();
            continue;
        }
        const Step& s = *step;
        switch (s.op) {
        case Op::Text:
            fmt::layout_error(fmtext, "a quoted text in a read layout");
        case Op::Skip:
            pos += std::size_t(s.w);
            work += 1 + s.w;
            break;
        case Op::Slash:
            for (int r = 0; r < s.count; ++r) {
                line_done();
                if (!next(cur)) return ReadStatus::End;
                pos = 0;
                work += 64;
            }
            break;
        default:
            for (int r = 0; r < s.count; ++r) {
                if (k >= targets.size()) {
                    line_done();
                    return ReadStatus::Ok;
                }
                const std::size_t at = pos;
                if (!read_field(s, cur, pos, targets[k])) {
                    bad.step = &s;
                    bad.col = at;
                    const std::size_t w = s.w > 0 ? std::size_t(s.w) : cur.size();
                    bad.field = at < cur.size() ? std::string(cur.substr(at, w)) : std::string();
                    bad.line = std::string(cur);
                    return ReadStatus::Error;
                }
                if (s.op == Op::Alpha) {
                    last = Last{};
                } else {
                    const std::string_view f = field_at(cur, at, s.w);
                    const bool blanks = blanks_inside(f);
                    if (blanks) note(note_on(FieldNote::Blanks, s, at, cur, targets[k]));
                    // Two numeric fields touching: the last column of one and the first of the next written,
                    // the next not written to its last column (a digit pushed into it); fields written in
                    // full, as another program's %10.4f writes them, are a layout, not a slip.
                    const bool next_full = s.w > 0 && !is_blank_at(cur, at + std::size_t(s.w) - 1);
                    if (last.step != nullptr && !last.blanks && !blanks && last.col + std::size_t(last.step->w) == at &&
                        !is_blank_at(cur, at - 1) && !is_blank_at(cur, at) && !next_full) {
                        FieldNote n = note_on(FieldNote::Touch, *last.step, last.col, cur, targets[last.k]);
                        n.step2 = &s;
                        n.col2 = at;
                        n.field2 = f;
                        n.value2 = value_text(targets[k]);
                        note(n);
                    }
                    last = Last{&s, at, k, blanks};
                }
                ++k;
            }
        }
    }
}

}  // namespace

std::string message_text(std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    const std::size_t n = std::min<std::size_t>(s.size(), 80);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = (unsigned char)s[i];
        if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (s.size() > n) out += "...";
    return out;
}

namespace {

std::string describe(const Step& s) {
    switch (s.op) {
    case Op::Int:
        return "I" + std::to_string(s.w);
    case Op::Alpha:
        return s.w > 0 ? "A" + std::to_string(s.w) : "A";
    default:
        return std::string(1, s.letter) + std::to_string(s.w) + "." + std::to_string(s.d);
    }
}

std::string unreadable(const BadField& b) {
    std::string cols = std::to_string(b.col + 1);
    if (b.step->w > 1) cols += "-" + std::to_string(b.col + std::size_t(b.step->w));
    return "unreadable field \"" + message_text(b.field) + "\" (" + describe(*b.step) + ", column" +
           (b.step->w > 1 ? "s " : " ") + cols + ") in the line \"" + message_text(b.line) + "\"";
}

std::string columns(std::size_t col, int w) {
    return w > 1 ? "columns " + std::to_string(col + 1) + "-" + std::to_string(col + std::size_t(w))
                 : "column " + std::to_string(col + 1);
}

// Warns, once in a run, of a numeric field read as written that looks typed one column off, on
// the line of `unit` read last or on its record `record` (above 0): the file, the line, the
// field or fields with their columns, and the values taken.
void warn_note(int unit, long long record, const FieldNote& f) {
    const char* in = record > 0 ? "record" : "line";
    std::string text = "file \"" + file_name(unit) + "\", " + in + " " +
                       std::to_string(record > 0 ? record : lines_read(unit)) + ": the field";
    const std::string first = " \"" + message_text(f.field) + "\" (" + describe(*f.step) + ", " +
                              columns(f.col, f.step->w) + ")";
    const std::string where = " in the " + std::string(in) + " \"" + message_text(f.line) + "\"";
    switch (f.kind) {
    case FieldNote::Blanks:
        text += first + where + " has blanks between its characters, which the read ignores: it is read as " + f.value;
        break;
    case FieldNote::Touch:
        text += "s" + first + " and \"" + message_text(f.field2) + "\" (" + describe(*f.step2) + ", " +
                columns(f.col2, f.step2->w) + ")" + where +
                " touch with no blank between them, which the read ignores: they are read as " + f.value + " and " +
                f.value2;
        break;
    case FieldNote::Past:
        text += first + where + " runs on into column " + std::to_string(f.col2 + 1) + " (\"" +
                message_text(f.line.substr(f.col2, 1)) + "\"), which the read ignores: it is read as " + f.value;
        break;
    }
    if (first_time(text)) warning(text);
}

ReadStatus read_unit(int unit, std::string_view fmt, const Targets& t, BadField& bad) {
    static std::string buf;
    return run_read(
        fmt, t.list(),
        [&](std::string_view& cur) {
            if (!read_line(unit, buf)) return false;
            cur = buf;
            return true;
        },
        bad, [unit](const FieldNote& f) { warn_note(unit, 0, f); });
}

}  // namespace

void read_fmt_targets(int unit, std::string_view fmt, const Targets& t) {
    BadField bad;
    switch (read_unit(unit, fmt, t, bad)) {
    case ReadStatus::Ok:
        return;
    case ReadStatus::End:
        end_of_text(unit);
    case ReadStatus::Error:
        io_error(unit, unreadable(bad));
    }
}

ReadStatus read_fmt_status_targets(int unit, std::string_view fmt, const Targets& t, std::string* why) {
    BadField bad;
    const ReadStatus st = read_unit(unit, fmt, t, bad);
    if (st == ReadStatus::Error && why != nullptr) *why = unreadable(bad);
    return st;
}

bool read_internal_targets(std::string_view text, std::string_view fmt, const Targets& t, std::string* why,
                           int line_of, long long record) {
    BadField bad;
    bool used = false;
    const ReadStatus st = run_read(
        fmt, t.list(),
        [&](std::string_view& cur) {
            if (used) return false;
            used = true;
            cur = text;
            return true;
        },
        bad,
        [line_of, record](const FieldNote& f) {
            if (line_of != kNoUnit) warn_note(line_of, record, f);
        });
    if (st == ReadStatus::Error && why != nullptr) *why = unreadable(bad);
    return st == ReadStatus::Ok;
}

}  // namespace rt
