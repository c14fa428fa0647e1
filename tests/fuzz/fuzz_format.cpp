// Arbitrary bytes as an edit-descriptor list, written with a few values: a malformed or
// runaway layout must end in an rt::Failure, never in a crash, a hang or an endless loop.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/failure.hpp"
#include "runtime/format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the values: two bits per value say its kind, the count comes last.
    const unsigned pick = data[0];
    const std::string_view fmt(reinterpret_cast<const char*>(data + 1), size - 1);
    rt::Items items;
    const int count = int(pick >> 6) + (pick & 1 ? 2 : 0);
    for (int k = 0; k < count; ++k) {
        switch ((pick >> (2 * (k % 3))) & 3) {
        case 0: items.add(-1234567 + 1000 * k); break;
        case 1: items.add(k % 2 ? -6.02214076e23 : 2.5e-310); break;
        case 2: items.add(0.1f * float(k + 1)); break;
        default: items.add(k % 2 ? "UZEL" : ""); break;
        }
    }
    try {
        (void)rt::format_lines(fmt, items);
    } catch (const rt::Failure&) {
    }
    return 0;
}
