// Small pieces of message text shared by the routines that build input and file messages.
#pragma once

#include <string>

#include "runtime/format.hpp"

namespace rt {

// A whole number as message text.
inline std::string str(long long v) { return std::to_string(v); }

// A file name in double quotes, without its trailing blanks.
inline std::string quoted(const std::string& name) { return "\"" + trim_right(name) + "\""; }

}  // namespace rt
