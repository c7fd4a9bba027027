// A scratch folder for the pack tests, removed with everything in it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/vxpackXXXXXX";
    path_ = mkdtemp(pattern) ? pattern : "";
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }

  // Path of a file in the folder (UTF-8 names are GBK-free ASCII here).
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string write(const std::string& name, const std::string& bytes) const {
    EXPECT_TRUE(vx::platform::write_native_file(file(name), bytes));
    return file(name);
  }
  std::string read(const std::string& name) const { return vx::platform::read_native_file(file(name)).value_or("<missing>"); }

 private:
  std::string path_;
};
