// A fresh folder under /tmp that is the current directory while a test runs,
// removed afterwards with everything in it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/vx_util_XXXXXX";
    path_ = mkdtemp(pattern);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(path_);
  }

  const std::filesystem::path& path() const { return path_; }

  // Writes a file named in UTF-8 (stored under its UTF-8 name, as on disk).
  void write(const std::string& utf8_name, const std::string& bytes) const {
    std::filesystem::path p = path_ / std::filesystem::u8path(utf8_name);
    std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  std::string read(const std::string& utf8_name) const {
    std::filesystem::path p = path_ / std::filesystem::u8path(utf8_name);
    std::string bytes;
    if (FILE* f = std::fopen(p.c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
      std::fclose(f);
    }
    return bytes;
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};
