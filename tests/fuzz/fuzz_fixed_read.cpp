// Arbitrary lines read through the system's read layouts: the first byte picks the layout, the
// rest is the line. A read either succeeds with finite numbers or reports the field unreadable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/format.hpp"

namespace {

struct Layout {
    const char* fmt;
    const char* kinds;  // one letter per target: I integer, F real, A text
};

const Layout kLayouts[] = {
    {"(2F10.0)", "FF"},       {"(3F10.0)", "FFF"},        {"(4F10.0)", "FFFF"},
    {"(7F10.0)", "FFFFFFF"},  {"(F10.0)", "F"},           {"(2I5)", "II"},
    {"(3I5)", "III"},         {"(4I5)", "IIII"},          {"(6I5)", "IIIIII"},
    {"(I3)", "I"},            {"(I5)", "I"},              {"(3A10)", "AAA"},
    {"(A)", "A"},             {"(A10)", "A"},             {"(A30)", "A"},
    {"(D20.10)", "F"},        {"(I2,TR3,4F10.0)", "IFFFF"}, {"(TR10,F10.0)", "F"},
    {"(TR10,I5)", "I"},       {"(TR10,D20.10)", "F"},     {"(2I5)", "IIII"},
    {"(TR2,I1,TR1,I2,TR1,I2,TR1,D20.10)", "IIIF"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Layout& L = kLayouts[data[0] % (sizeof kLayouts / sizeof kLayouts[0])];
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
    int ints[8] = {};
    double reals[8] = {};
    std::string texts[8];
    rt::Targets t;
    int ni = 0, nr = 0, na = 0;
    for (const char* k = L.kinds; *k != '\0'; ++k) {
        if (*k == 'I') t.add(ints[ni++]);
        if (*k == 'F') t.add(reals[nr++]);
        if (*k == 'A') t.add(texts[na++]);
    }
    if (rt::read_internal_targets(line, L.fmt, t)) {
        for (int k = 0; k < nr; ++k)
            if (!std::isfinite(reals[k])) std::abort();
        for (int k = 0; k < na; ++k)
            if (texts[k].size() > line.size() + 30) std::abort();
    }
    return 0;
}
