// Files the tests write as input and read back whole: bytes, or lines without their line ends.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// The whole file as bytes; "" when it cannot be read.
inline std::string file_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a text, each without its line end (LF or CR LF).
inline std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<std::string> file_lines(const std::string& name) { return text_lines(file_text(name)); }

// Writes the bytes as the whole file.
inline void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

// Writes the lines, each followed by eol.
inline void write_lines(const std::string& name, const std::vector<std::string>& lines, const char* eol = "\n") {
    std::ofstream out(name, std::ios::binary);
    for (const std::string& l : lines) out << l << eol;
}
