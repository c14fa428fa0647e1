#include "runtime/paths.hpp"

#include <filesystem>
#include <system_error>

namespace rt {

bool make_directory(std::string_view name) {
    // A trailing "/" or "/." names the folder before it, which is the one to make.
    std::string folder(name);
    for (;;) {
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        else if (folder.size() > 2 && folder.compare(folder.size() - 2, 2, "/.") == 0) folder.resize(folder.size() - 2);
        else break;
    }
    std::error_code ec;
    std::filesystem::create_directory(std::filesystem::path{folder}, ec);
    return std::filesystem::is_directory(std::filesystem::path{std::string(name)}, ec);
}

std::string path_join(std::string_view dir, std::string_view name) {
    return (std::filesystem::path{std::string(dir)} / std::string(name)).string();
}

}  // namespace rt
