// Fixed-column input lines as the tests write them.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

// The values first..last one after the other, each printed with fmt: fields("%5d", ...) of 1
// and 2 is "    1    2".
template <typename T>
std::string fields(const char* fmt, const T* first, const T* last) {
    std::string s;
    char buf[32];
    for (const T* p = first; p != last; ++p) {
        std::snprintf(buf, sizeof buf, fmt, *p);
        s += buf;
    }
    return s;
}

// Integers in 5 columns each, as (nI5) reads them.
inline std::string i5(std::initializer_list<int> values) { return fields("%5d", values.begin(), values.end()); }
