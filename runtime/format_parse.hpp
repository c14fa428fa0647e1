// Private to the formatted I/O: the parsed form of an edit-descriptor list and the number
// editing that the formatted and the free-format writers share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt::fmt {

// Largest count, width or column move a layout may hold, and the deepest group nesting.
constexpr int kMaxNumber = 32767;
constexpr int kMaxDepth = 32;

enum class Op : unsigned char {
    GroupBegin,  // count: repeats; link: index of its GroupEnd
    GroupEnd,    // link: index of its GroupBegin
    Text,        // quoted text: link = offset into Layout::texts, w = length
    Skip,        // TRn / nX: w = columns
    Slash,       // count: how many
    Int,         // Iw
    Fixed,       // Fw.d
    Exp,         // Dw.d / Ew.d[Ee]: letter 'D' or 'E', e = exponent digits (0: the default form)
    Alpha,       // A / Aw: w = 0 for the text at its own length
};

struct Step {
    Op op;
    char letter = 0;
    int count = 1;
    int w = 0;
    int d = 0;
    int e = 0;
    int link = 0;
};

struct Layout {
    std::string source;  // the edit-descriptor list as the caller wrote it
    std::string texts;   // the quoted texts, quotes undone
    std::vector<Step> steps;
    int revert = 0;                // where a layout starts again when values remain at its end
    bool revert_has_data = false;  // a value field lies at or after the restart point
};

// The parsed layout of fmt, cached by its text. A malformed layout ends the run (rt::Failure).
const Layout& layout(std::string_view fmt);

// Steps through a layout in the order a write or a read carries it out. Group brackets are
// taken care of here (a group runs its count of passes, each bracket one unit of work), so the
// caller sees only texts, moves, slashes and fields.
class Walker {
public:
    explicit Walker(const Layout& L) : L_(L), nsteps_(L.steps.size()) {}

    // The next step that is not a group bracket; nullptr at the end of the layout.
    const Step* next(long long& work) {
        while (pc_ < nsteps_) {
            const Step& s = L_.steps[pc_];
            if (s.op == Op::GroupBegin) {
                stack_[sp_++] = Frame{pc_, s.count};
                ++work;
                ++pc_;
            } else if (s.op == Op::GroupEnd) {
                ++work;
                if (--stack_[sp_ - 1].left > 0) {
                    pc_ = stack_[sp_ - 1].begin + 1;
                } else {
                    --sp_;
                    ++pc_;
                }
            } else {
                ++pc_;
                return &s;
            }
        }
        return nullptr;
    }

    // Starts again at the layout's restart point with no group open.
    void restart() {
        pc_ = std::size_t(L_.revert);
        sp_ = 0;
    }

private:
    struct Frame {
        std::size_t begin;
        int left;
    };
    const Layout& L_;
    const std::size_t nsteps_;
    std::size_t pc_ = 0;
    Frame stack_[kMaxDepth + 1];
    int sp_ = 0;
};

// Ends the run because a layout cannot be carried out.
[[noreturn]] void layout_error(std::string_view fmt, std::string_view what);

// Guard against layouts that would repeat texts, moves or line ends without end: every write or
// read may spend this much work (characters, columns, group passes) outside its value fields.
constexpr long long kWorkLimit = 1LL << 24;
[[noreturn]] void runaway(std::string_view fmt);

// --- number editing, appending to out ---
void put_stars(std::string& out, int w);
void put_int(std::string& out, long long v, int w);
void put_fixed(std::string& out, double v, int w, int d);
// Exponent form 0.ddd<letter>+ee; e = 0: two exponent digits with the letter, three without it.
void put_exp(std::string& out, double v, int w, int d, int e, char letter);
// The G-editing form the free-format writer uses: n significant digits, fixed-point in
// w - blanks columns followed by that many blanks when 0.1 <= |rounded| < 10^n, otherwise
// the exponent form with e exponent digits; zero takes the exponent form.
void put_general(std::string& out, double v, int w, int n, int e, int blanks);

}  // namespace rt::fmt
