#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder of a test's own, with the state file's path in it; removed with all it holds.
struct TStateFolder {
  TStateFolder() {
    char pattern[] = "/tmp/brambleby-test-XXXXXX";
    folder = mkdtemp(pattern);
    path = (folder / "brambleby.dat").string();
  }
  ~TStateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  TStateFolder(const TStateFolder&) = delete;
  TStateFolder& operator=(const TStateFolder&) = delete;

  // Every name in the folder, sorted, so that a left-over temporary file shows.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path folder;
  std::string path;
};
