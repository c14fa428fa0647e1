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

// A numeric field read with blanks between its characters, for the warning.
struct SplitField {
    const Step* step = nullptr;
    std::size_t col = 0;  // first column, 0-based
    std::string_view field, line;
    std::string value;    // the value taken, as the messages show it
};

// Carries out one read; next(cur) supplies the next line and returns false at the end;
// split(f) hears of every numeric field read with blanks between its characters.
template <class Next, class Split>
ReadStatus run_read(std::string_view fmtext, const std::vector<Target>& targets, Next&& next, BadField& bad,
                    Split&& split) {
    const Layout& L = fmt::layout(fmtext);
    std::string_view cur;
    if (!next(cur)) return ReadStatus::End;
    std::size_t pos = 0, k = 0;
    long long work = 0;
    fmt::Walker walk(L);
    for (;;) {
        const Step* step = walk.next(work);
        if (work > fmt::kWorkLimit) fmt::runaway(fmtext);
        if (step == nullptr) {
            if (k >= targets.size()) return ReadStatus::Ok;
            if (!L.revert_has_data) {
                assert(!"targets left over for a layout without fields to fill them");
                return ReadStatus::Ok;
            }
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
                if (!next(cur)) return ReadStatus::End;
                pos = 0;
                work += 64;
            }
            break;
        default:
            for (int r = 0; r < s.count; ++r) {
                if (k >= targets.size()) return ReadStatus::Ok;
                const std::size_t at = pos;
                if (!read_field(s, cur, pos, targets[k])) {
                    bad.step = &s;
                    bad.col = at;
                    const std::size_t w = s.w > 0 ? std::size_t(s.w) : cur.size();
                    bad.field = at < cur.size() ? std::string(cur.substr(at, w)) : std::string();
                    bad.line = std::string(cur);
                    return ReadStatus::Error;
                }
                if (s.op != Op::Alpha && blanks_inside(cur.substr(std::min(at, cur.size()), std::size_t(s.w)))) {
                    const Target& t = targets[k];
                    split(SplitField{&s, at, cur.substr(std::min(at, cur.size()), std::size_t(s.w)), cur,
                                     t.kind == Target::Int ? std::to_string(*static_cast<int*>(t.p))
                                                           : message_number(*static_cast<double*>(t.p))});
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

// Warns, once in a run, of a numeric field read with blanks between its characters on the line
// of `unit` read last: the file, the line, the field with its columns, and the value taken.
void warn_split(int unit, const SplitField& f) {
    const std::string text = "file \"" + file_name(unit) + "\", line " + std::to_string(lines_read(unit)) +
                             ": the field \"" + message_text(f.field) + "\" (" + describe(*f.step) + ", " +
                             columns(f.col, f.step->w) + ") in the line \"" + message_text(f.line) +
                             "\" has blanks between its characters, which the read ignores: it is read as " +
                             f.value;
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
        bad, [unit](const SplitField& f) { warn_split(unit, f); });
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
                           int line_of) {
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
        [line_of](const SplitField& f) {
            if (line_of != kNoUnit) warn_split(line_of, f);
        });
    if (st == ReadStatus::Error && why != nullptr) *why = unreadable(bad);
    return st == ReadStatus::Ok;
}

}  // namespace rt
