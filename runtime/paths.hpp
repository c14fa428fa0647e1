// Directory creation and path joining, without a shell.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// Creates the directory when it does not exist; false when it can be neither made nor found.
// A trailing "/" or "/." makes no difference ("r/." is made as "r").
bool make_directory(std::string_view name);
std::string path_join(std::string_view dir, std::string_view name);

}  // namespace rt
