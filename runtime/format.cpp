// Edit-descriptor lists: parsing (once per distinct list), number editing and formatted writes.
#include "runtime/format.hpp"

#include <cstdio>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "runtime/failure.hpp"
#include "runtime/format_parse.hpp"

namespace rt {

namespace fmt {

namespace {

// A layout cache that outgrows this is cleared: the programs use a few hundred layouts.
constexpr std::size_t kCacheLimit = 4096;

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_value_field(Op op) { return op == Op::Int || op == Op::Fixed || op == Op::Exp || op == Op::Alpha; }

class Parser {
public:
    Parser(std::string_view src, Layout& out) : src_(src), out_(out) {}

    // Blanks are stripped first because every later step reads the stripped copy s_, and i_
    // indexes that copy, not src_. After parsing, revert_has_data is set when any value field lies
    // at or after revert. For "(I3,(F8.2))" the steps are Int 0, GroupBegin 1, Fixed 2, GroupEnd
    // 3, so revert is 1 and the flag is true.
    void run() {
        strip_blanks();
        if (peek() != '(') fail("a layout begins with '('");
        ++i_;
        list(1);
        if (i_ != s_.size()) fail("characters after the closing parenthesis");
        out_.revert_has_data = false;
        for (std::size_t k = std::size_t(out_.revert); k < out_.steps.size(); ++k)
            if (is_value_field(out_.steps[k].op)) out_.revert_has_data = true;
    }

private:
    [[noreturn]] void fail(const char* what) { layout_error(src_, what); }

    // Returns '\0' past the end; callers that must tell the end from a literal NUL character also
    // compare i_ with s_.size().
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }

    // Blanks outside quoted texts carry no meaning.
    void strip_blanks() {
        s_.reserve(src_.size());
        char quote = 0;
        for (char c : src_) {
            if (quote != 0) {
                // In 'IT''S' the second quote closes the text and the third opens it again. Both
                // are kept in s_, so item() sees the doubled quote and turns it into one.
                if (c == quote) quote = 0;  // a doubled quote reopens at once
                s_ += c;
            } else if (c == '\'' || c == '"') {
                quote = c;
                s_ += c;
            } else if (c != ' ') {
                s_ += c;
            }
        }
        if (quote != 0) fail("a quoted text without its closing quote");
    }

    // v is checked against kMaxNumber (32767) after every digit, so it cannot overflow. least is 1
    // for counts and widths; it is 0 only for the decimals of F, so F8.0 parses while E8.0 fails.
    int number(int least) {
        if (!is_digit(peek())) fail("a number is missing");
        long v = 0;
        while (is_digit(peek())) {
            v = v * 10 + (s_[i_++] - '0');
            if (v > kMaxNumber) fail("a number too large");
        }
        if (v < least) fail("a zero count or width");
        return int(v);
    }

    // Returns the index of the new step, which the group brackets use to link to each other.
    int push(const Step& st) {
        out_.steps.push_back(st);
        return int(out_.steps.size()) - 1;
    }

    // Called just after a '(' has been consumed; it consumes the matching ')'. An empty list is
    // accepted only at the top level, as "()".
    void list(int depth) {
        if (depth > kMaxDepth) fail("groups nested too deeply");
        if (peek() == ')') {
            if (depth > 1) fail("an empty group");
            ++i_;
            return;
        }
        for (;;) {
            const bool slash = item(depth);
            const char c = peek();
            if (c == ')') {
                ++i_;
                return;
            }
            if (c == ',') {
                ++i_;
                // Both "(I3,)" and "(I3,,I4)" fail here.
                if (peek() == ')' || peek() == ',') fail("an empty item");
                continue;
            }
            if (c == '\0' && i_ >= s_.size()) fail("a missing ')'");
            // "(I3/I4)" continues here on the '/', and "(/I3)" continues after the slash item. Two
            // plain fields with no separator fall through to the failure.
            if (slash || c == '/') continue;  // a slash needs no comma on either side
            fail("a missing comma or an unknown edit descriptor");
        }
    }

    // Parses one item; true when it was a slash.
    bool item(int depth) {
        // A quoted text is copied into out_.texts with doubled quotes undone. Its step keeps the
        // offset in link and the length in w, so '' gives a zero-length text.
        char c = peek();
        if (c == '\'' || c == '"') {
            ++i_;
            const std::size_t at = out_.texts.size();
            for (;;) {
                if (i_ >= s_.size()) fail("a quoted text without its closing quote");
                if (s_[i_] == c) {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == c) {
                        out_.texts += c;
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                out_.texts += s_[i_++];
            }
            Step st{Op::Text};
            st.link = int(at);
            st.w = int(out_.texts.size() - at);
            push(st);
            return false;
        }
        const bool counted = is_digit(c);
        const int count = counted ? number(1) : 1;
        c = upper(peek());
        if (c == '\0' && i_ >= s_.size()) fail("a missing ')'");
        ++i_;
        // Slash is only the starting op; every case except '/' overwrites it. count carries the
        // repeat prefix, which is 1 when no digits are given.
        Step st{Op::Slash};
        st.count = count;
        switch (c) {
        case '/':
            push(st);
            return true;
        case '(': {
            // GroupBegin is pushed first so that its index is known, and GroupEnd links back to
            // it. The begin's link is then patched to the end's index. At depth 1 each group
            // overwrites revert, so the last top-level group is the restart point.
            st.op = Op::GroupBegin;
            const int begin = push(st);
            list(depth + 1);
            Step end{Op::GroupEnd};
            end.link = begin;
            const int e = push(end);
            out_.steps[std::size_t(begin)].link = e;
            if (depth == 1) out_.revert = begin;
            return false;
        }
        case 'X':
            if (!counted) fail("X needs a column count");
            // For nX the number is a column count, not a repeat, so it goes into w and count is
            // reset to 1.
            st.op = Op::Skip;
            st.w = count;
            st.count = 1;
            push(st);
            return false;
        case 'T':
            if (counted) fail("a repeat count in front of TR");
            if (upper(peek()) != 'R') fail("only TR moves are supported");
            ++i_;
            st.op = Op::Skip;
            st.w = number(1);
            push(st);
            return false;
        case 'I':
            st.op = Op::Int;
            st.w = number(1);
            push(st);
            return false;
        case 'F':
        case 'D':
        case 'E':
            // D and E both become Exp. letter keeps which one was written, so the output shows the
            // same letter.
            st.op = c == 'F' ? Op::Fixed : Op::Exp;
            st.letter = c;
            st.w = number(1);
            if (peek() != '.') fail("a real field needs its decimals");
            ++i_;
            st.d = number(c == 'F' ? 0 : 1);
            // The exponent width is taken only when an 'E' follows an E field and is itself
            // followed by a digit, as in E12.4E3, which gives e = 3.
            if (c == 'E' && upper(peek()) == 'E' && i_ + 1 < s_.size() && is_digit(s_[i_ + 1])) {
                ++i_;
                st.e = number(1);
            }
            push(st);
            return false;
        case 'A':
            st.op = Op::Alpha;
            // A without a width gets w = 0, which writes the text at its own length.
            st.w = is_digit(peek()) ? number(1) : 0;
            push(st);
            return false;
        default:
            fail("an unknown edit descriptor");
        }
    }

    // src_ is the text as given, kept for error messages; s_ is its blank-stripped copy that the
    // parse walks.
    std::string_view src_;
    Layout& out_;
    std::string s_;
    std::size_t i_ = 0;
};

// Scratch space for conversions: the fixed-point digits of any double (309 before the point,
// up to kFixedDigits after it) and the significant digits of the widest exponent field.
constexpr int kFixedDigits = 1100;
constexpr int kExactDigits = 800;  // a double never has more significant decimal digits
// Shared static buffers: each conversion overwrites them, so a caller uses g_digits before the
// next conversion. g_digits holds up to kMaxNumber digits plus room to spare.
char g_conv[2048];
char g_digits[kMaxNumber + 64];

// Rounds a (>= 0) to n significant digits, exactly, ties to even: digits d1..dn in g_digits
// with a = 0.d1d2...dn * 10^X; returns X (0 for zero).
int round_significant(double a, int n) {
    // For zero, n '0' digits are written and the exponent is 0, so zero shows as 0.000E+00.
    if (a == 0.0) {
        std::fill(g_digits, g_digits + n, '0');
        return 0;
    }
    const int sig = std::min(n, kExactDigits);
    // Scientific form with sig - 1 decimals yields sig digits. For a = 123.456 and n = 4 it gives
    // "1.235e+02"; the digits become 1235, and the return value is 2 + 1 = 3, that is 0.1235 *
    // 10^3. Digits beyond kExactDigits are filled with zeros below.
    const auto r = std::to_chars(g_conv, g_conv + sizeof g_conv, a, std::chars_format::scientific, sig - 1);
    assert(r.ec == std::errc());
    const char* p = g_conv;
    int k = 0;
    g_digits[k++] = *p++;
    // With sig = 1 there is no point, as in "1e+02".
    if (*p == '.') ++p;
    while (*p != 'e') g_digits[k++] = *p++;
    std::fill(g_digits + k, g_digits + n, '0');
    ++p;  // 'e'
    const bool neg = *p == '-';
    ++p;
    int x = 0;
    while (p < r.ptr) x = x * 10 + (*p++ - '0');
    return (neg ? -x : x) + 1;
}

// Infinity and NaN, right-justified; the short form when the long one does not fit.
void put_special(std::string& out, double v, int w) {
    std::string_view t = std::isnan(v) ? "NaN" : (std::signbit(v) ? "-Infinity" : "Infinity");
    // A NaN has no sign and no short form. For w = 5, "-Infinity" becomes "-Inf" with one blank in
    // front; for w = 3, "-Inf" does not fit, so stars are written.
    if (int(t.size()) > w && !std::isnan(v)) t = std::signbit(v) ? "-Inf" : "Inf";
    if (int(t.size()) > w) return put_stars(out, w);
    out.append(std::size_t(w) - t.size(), ' ');
    out.append(t);
}

// 0.d1...dn followed by the exponent of X, right-justified in w (the leading zero goes when
// only it does not fit).
void put_exp_digits(std::string& out, bool neg, int n, int x, int w, int e, char letter) {
    const int ax = std::abs(x);
    int edigits;
    bool with_letter = true;
    if (e == 0) {
        // With e = 0, exponents up to 99 print as letter, sign and 2 digits, and 100 to 999 as
        // sign and 3 digits without the letter. Both forms take 4 columns; anything larger gives
        // stars.
        edigits = ax <= 99 ? 2 : 3;
        with_letter = ax <= 99;
        if (ax > 999) return put_stars(out, w);
    } else {
        int need = 1;
        // need counts the digits of ax, so ax = 12 with e = 1 gives stars.
        for (int t = ax; t >= 10; t /= 10) ++need;
        if (need > e) return put_stars(out, w);
        edigits = e;
    }
    const long long elen = (with_letter ? 1 : 0) + 1 + edigits;
    // The length is the sign, "0.", n digits and the exponent. For -123.456 with d = 4 and 'D': x
    // = 3 and len = 1 + 2 + 4 + 4 = 11. With w = 12 the result is " -0.1235D+03"; with w = 10 it
    // is "-.1235D+03".
    long long len = (neg ? 1 : 0) + 2 + n + elen;
    bool zero = true;
    if (len > w) {
        if (len - 1 > w) return put_stars(out, w);
        zero = false;
        --len;
    }
    out.append(std::size_t(w - len), ' ');
    if (neg) out += '-';
    if (zero) out += '0';
    out += '.';
    out.append(g_digits, std::size_t(n));
    if (with_letter) out += letter;
    out += x < 0 ? '-' : '+';
    char eb[8];
    const auto r = std::to_chars(eb, eb + sizeof eb, ax);
    const int got = int(r.ptr - eb);
    // Zero-pads the exponent to edigits, so x = 3 prints as "03".
    out.append(std::size_t(edigits - got), '0');
    out.append(eb, std::size_t(got));
}

}  // namespace

void layout_error(std::string_view fmt, std::string_view what) {
    // Only the first 120 characters are shown, with control and non-ASCII bytes as '?', so the
    // message stays one printable line.
    std::string shown(fmt.substr(0, 120));
    for (char& c : shown)
        if ((unsigned char)c < 0x20 || (unsigned char)c >= 0x7f) c = '?';
    throw Failure(program_name() + ": format error: " + std::string(what) + " in the layout \"" + shown + "\"",
                  kExitIoError);
}

void runaway(std::string_view fmt) { layout_error(fmt, "texts, moves or line ends repeated without end"); }

const Layout& layout(std::string_view fmt) {
    // Each key views the source string inside its own Layout, not the caller's text. The Layout
    // lives on the heap behind the unique_ptr, so moving the pointer into the map keeps the key
    // valid.
    static std::unordered_map<std::string_view, std::unique_ptr<Layout>> cache;
    const auto it = cache.find(fmt);
    if (it != cache.end()) return *it->second;
    auto parsed = std::make_unique<Layout>();
    parsed->source.assign(fmt.data(), fmt.size());
    // run() throws on a malformed layout before anything is inserted, so a malformed layout is
    // never cached.
    Parser(fmt, *parsed).run();
    // Clearing drops every cached Layout, so each layout is parsed again on its next use.
    if (cache.size() >= kCacheLimit) cache.clear();
    const Layout& ref = *parsed;
    cache.emplace(std::string_view(parsed->source), std::move(parsed));
    return ref;
}

void put_stars(std::string& out, int w) { out.append(std::size_t(w), '*'); }

void put_int(std::string& out, long long v, int w) {
    // 24 bytes hold any long long with its sign.
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    const int n = int(r.ptr - b);
    if (n > w) return put_stars(out, w);
    out.append(std::size_t(w - n), ' ');
    out.append(b, std::size_t(n));
}

void put_fixed(std::string& out, double v, int w, int d) {
    if (!std::isfinite(v)) return put_special(out, v, w);
    const bool neg = std::signbit(v);
    // Too wide for any field this size: skip the long conversion.
    if (std::fabs(v) >= 1e20 && std::log10(std::fabs(v)) >= w) return put_stars(out, w);
    // A double's fractional expansion ends within kFixedDigits digits, so the zeros appended for d
    // beyond prec are exact.
    const int prec = std::min(d, kFixedDigits);
    const auto r = std::to_chars(g_conv, g_conv + sizeof g_conv, std::fabs(v), std::chars_format::fixed, prec);
    assert(r.ec == std::errc());
    const long long n = r.ptr - g_conv;
    // The digits before the point are n minus prec minus the point; with prec 0 no point is
    // produced. For 3.14159 with d = 2, "3.14" gives n = 4 and ip = 1. For -0.5 with w = 4 and d =
    // 2, len is 5, so the leading zero is dropped to give "-.50".
    const long long ip = prec > 0 ? n - prec - 1 : n;  // digits before the point
    long long len = (neg ? 1 : 0) + ip + 1 + d;
    bool zero = true;
    if (len > w) {
        // ".50" rather than asterisks when only the leading zero is in the way
        if (!(ip == 1 && g_conv[0] == '0' && d > 0 && len - 1 <= w)) return put_stars(out, w);
        zero = false;
        --len;
    }
    out.append(std::size_t(w - len), ' ');
    // The sign comes from signbit, so -0.0 and a negative value that rounds to zero keep their
    // minus sign.
    if (neg) out += '-';
    if (zero) out.append(g_conv, std::size_t(ip));
    out += '.';
    if (prec > 0) out.append(g_conv + ip + 1, std::size_t(prec));
    out.append(std::size_t(d - prec), '0');
}

void put_exp(std::string& out, double v, int w, int d, int e, char letter) {
    if (!std::isfinite(v)) return put_special(out, v, w);
    const int x = round_significant(std::fabs(v), d);
    put_exp_digits(out, std::signbit(v), d, x, w, e, letter);
}

void put_general(std::string& out, double v, int w, int n, int e, int blanks) {
    if (!std::isfinite(v)) return put_special(out, v, w);
    const bool neg = std::signbit(v);
    const int x = round_significant(std::fabs(v), n);
    // Zero, x < 0 (below 0.1) and x > n (at least 10^n after rounding) take the exponent form.
    if (v == 0.0 || x < 0 || x > n) return put_exp_digits(out, neg, n, x, w, e, 'E');
    // x digits before the point (a lone zero when x is 0), n - x after it
    const int len = (neg ? 1 : 0) + (x == 0 ? 1 : x) + 1 + (n - x);
    const int field = w - blanks;
    if (len > field) return put_stars(out, w);
    out.append(std::size_t(field - len), ' ');
    if (neg) out += '-';
    if (x == 0) out += '0';
    out.append(g_digits, std::size_t(x));
    out += '.';
    out.append(g_digits + x, std::size_t(n - x));
    out.append(std::size_t(blanks), ' ');
}

}  // namespace fmt

namespace {

using fmt::Layout;
using fmt::Op;
using fmt::Step;

// A value whose kind does not suit its field is a fault of the calling code.
void put_mismatch(std::string& out, int w) {
    // In builds without NDEBUG this stops at the assertion; otherwise w asterisks are written.
    assert(!"a value of the wrong kind for its field");
    fmt::put_stars(out, w);
}

void put_value(std::string& out, const Step& s, const Item& it) {
    const bool real = it.kind == Item::Real8 || it.kind == Item::Real4;
    switch (s.op) {
    case Op::Int:
        if (it.kind == Item::Int) return fmt::put_int(out, it.i, s.w);
        return put_mismatch(out, s.w);
    case Op::Fixed:
        if (real) return fmt::put_fixed(out, it.d, s.w, s.d);
        return put_mismatch(out, s.w);
    case Op::Exp:
        if (real) return fmt::put_exp(out, it.d, s.w, s.d, s.e, s.letter);
        return put_mismatch(out, s.w);
    default:  // Op::Alpha
        // A mismatched A field with no width still writes one asterisk. A text shorter than w is
        // right-justified; a longer one is cut to its first w characters.
        if (it.kind != Item::Text) return put_mismatch(out, s.w > 0 ? s.w : 1);
        if (s.w == 0) {
            out.append(it.s);
        } else if (int(it.s.size()) < s.w) {
            out.append(std::size_t(s.w) - it.s.size(), ' ');
            out.append(it.s);
        } else {
            out.append(it.s.substr(0, std::size_t(s.w)));
        }
    }
}

// Carries out one formatted write, handing every finished line to emit.
template <class Emit>
void run_write(std::string_view fmtext, const std::vector<Item>& items, Emit&& emit) {
    const Layout& L = fmt::layout(fmtext);
    // line is static so that its capacity carries over from one write to the next.
    static std::string line;
    line.clear();
    long long pending = 0;  // blanks owed by TR moves, written only when something follows
    long long work = 0;     // effort outside the value fields
    fmt::Walker walk(L);
    std::size_t next = 0;
    // Each line end charges 64 units of work. This lets a layout of slashes alone reach
    // kWorkLimit.
    auto end_line = [&]() {
        emit(line);
        line.clear();
        pending = 0;
        work += 64;
    };
    for (;;) {
        const Step* step = walk.next(work);
        if (work > fmt::kWorkLimit) fmt::runaway(fmtext);
        // When the layout ends and values remain, the current line is closed and the walk restarts
        // at revert. If no value field follows revert, a restart would take no value and never
        // end, so the write stops instead.
        if (step == nullptr) {
            if (next >= items.size()) break;
            if (!L.revert_has_data) {
                assert(!"values left over for a layout without value fields to take them");
                break;
            }
            end_line();
            walk.restart();
            continue;
        }
        const Step& s = *step;
        switch (s.op) {
        case Op::Text:
            // Blanks owed by TR moves are written only before a text or a value, so moves at the
            // end of a line leave no trailing blanks.
            line.append(std::size_t(pending), ' ');
            pending = 0;
            line.append(L.texts, std::size_t(s.link), std::size_t(s.w));
            work += 1 + s.w;
            break;
        case Op::Skip:
            pending += s.w;
            work += 1 + s.w;
            break;
        case Op::Slash:
            for (int r = 0; r < s.count; ++r) end_line();
            break;
        default:
            for (int r = 0; r < s.count; ++r) {
                // When the values run out inside a field, the line is emitted and the write ends
                // at once. With "(2I3,' X')" and one value, ' X' is therefore not written.
                if (next >= items.size()) {
                    emit(line);
                    return;
                }
                line.append(std::size_t(pending), ' ');
                pending = 0;
                put_value(line, s, items[next++]);
            }
        }
    }
    // Every write that completes emits a final line, even if it is empty. So "(I3)" with no values
    // still writes one line.
    emit(line);
}

}  // namespace

namespace detail {
Items& scratch_items() {
    // One table shared by every fill_scratch call; each write clears and refills it.
    static Items items;
    return items;
}
}  // namespace detail

std::vector<std::string> format_lines(std::string_view fmt, const Items& items) {
    std::vector<std::string> lines;
    run_write(fmt, items.list(), [&](const std::string& l) { lines.push_back(l); });
    return lines;
}

void write_fmt_items(int unit, std::string_view fmt, const Items& items) {
    run_write(fmt, items.list(), [&](const std::string& l) { write_line(unit, l); });
}

std::string write_internal_items(int len, std::string_view fmt, const Items& items) {
    std::string s;
    bool first = true;
    // Every line of the write is still produced, but only the first is kept. It is then padded
    // with blanks or cut to len, and a len of zero or less gives an empty string.
    run_write(fmt, items.list(), [&](const std::string& l) {
        if (first) s = l;
        first = false;
    });
    s.resize(std::size_t(len > 0 ? len : 0), ' ');
    return s;
}

std::string trim_right(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string message_number(double v) {
    char buf[32];
    // %.10g prints at most 10 significant digits plus sign, point and exponent, which fits in 32
    // bytes.
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

}  // namespace rt
