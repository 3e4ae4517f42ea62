// A fresh folder below the system temporary folder, removed with everything in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace korvex {

// Owns one folder for as long as the object lives. Copying is deleted, so only this object ever
// removes the folder.
class TempFolder {
 public:
  // Two random_device draws are joined into the folder name so that test runs sharing the
  // temporary folder are unlikely to collide. create_directories throws if the folder cannot be
  // made.
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("korvex-programs-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // The error_code overload keeps the destructor from throwing when removal fails.
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Lists the direct entries only, in the order the directory iterator yields them.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace korvex
