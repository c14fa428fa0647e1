// Free-format (list-directed) lines: integers in 12 columns, doubles in 24 with 15 significant
// digits, singles in 15 with 7, texts as they stand; a line is broken before column 80.
#include <charconv>
#include <string>

#include "runtime/format.hpp"
#include "runtime/format_parse.hpp"

namespace rt {

namespace {

constexpr std::size_t kLineWidth = 80;

// The field of one number item.
void put_number(std::string& out, const Item& it) {
    switch (it.kind) {
    case Item::Int: {
        // right-justified in 12 columns; a longer value keeps all its digits
        char b[24];
        const auto r = std::to_chars(b, b + sizeof b, it.i);
        const std::size_t n = std::size_t(r.ptr - b);
        if (n < 12) out.append(12 - n, ' ');
        out.append(b, n);
        return;
    }
    case Item::Real8:
        return fmt::put_general(out, it.d, 24, 15, 3, 5);
    default:  // Item::Real4
        return fmt::put_general(out, it.d, 15, 7, 2, 4);
    }
}

template <class Emit>
void run_list(const std::vector<Item>& items, Emit&& emit) {
    static std::string line, field;
    line.clear();
    bool after_text = false;
    for (const Item& it : items) {
        field.clear();
        if (it.kind == Item::Text) {
            // one blank in front, except right after another text on the same line
            const bool blank = line.empty() || !after_text;
            if (!line.empty() && line.size() + (blank ? 1 : 0) + it.s.size() > kLineWidth) {
                emit(line);
                line.clear();
            }
            if (line.empty() || !after_text) line += ' ';
            line.append(it.s);
            after_text = true;
            continue;
        }
        put_number(field, it);
        if (!line.empty() && line.size() + field.size() > kLineWidth) {
            emit(line);
            line.clear();
        }
        line += field;
        after_text = false;
    }
    emit(line);
}

}  // namespace

std::vector<std::string> list_lines(const Items& items) {
    std::vector<std::string> lines;
    run_list(items.list(), [&](const std::string& l) { lines.push_back(l); });
    return lines;
}

void write_list_items(int unit, const Items& items) {
    run_list(items.list(), [&](const std::string& l) { write_line(unit, l); });
}

}  // namespace rt
