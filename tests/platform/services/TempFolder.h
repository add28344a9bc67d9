// A fresh folder under the system's temporary folder, removed with the fixture.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs::testing {

struct TempFolder {
  TempFolder() {
    static int n = 0;
    path = std::filesystem::temp_directory_path() /
           ("fs-services-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace fs::testing
