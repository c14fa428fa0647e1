// A fresh temporary folder made the current directory for one test, removed afterwards.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Creates a unique folder under the system temporary directory and makes it the current directory
// while the object lives; destruction restores the previous directory, then removes the folder
// with its contents.
class TempFolder {
public:
    TempFolder() {
        old_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "slabtest.XXXXXX").string();
        // mkdtemp fills in XXXXXX in place and creates the folder.
        char* made = ::mkdtemp(pattern.data());
        if (made == nullptr) std::abort();
        path_ = made;
        std::filesystem::current_path(path_);
    }
    ~TempFolder() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        // Errors land in ec, so removal never throws.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path old_, path_;
};
