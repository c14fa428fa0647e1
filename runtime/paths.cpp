#include "runtime/paths.hpp"

#include <filesystem>
#include <system_error>

namespace rt {

bool make_directory(std::string_view name) {
    std::error_code ec;
    const std::filesystem::path p{std::string(name)};
    std::filesystem::create_directory(p, ec);
    return std::filesystem::is_directory(p, ec);
}

std::string path_join(std::string_view dir, std::string_view name) {
    return (std::filesystem::path{std::string(dir)} / std::string(name)).string();
}

}  // namespace rt
