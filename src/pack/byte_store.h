// Where a pack keeps its bytes: an open file for the engine, memory for
// tools, tests and fuzzing. Both read only inside what they hold.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_handle.h"

namespace vx::pack {

class ByteStore {
 public:
  virtual ~ByteStore() = default;
  virtual int64_t size() const = 0;
  // Up to `length` bytes from `offset`: fewer at the end, none outside.
  virtual std::string read(int64_t offset, int64_t length) const = 0;
  // Writes the bytes at the end; false when not all were written.
  virtual bool append(std::string_view bytes) = 0;
  // A second store on the same data (a duplicated file handle, or a copy).
  virtual std::unique_ptr<ByteStore> duplicate() const = 0;
};

class MemoryStore : public ByteStore {
 public:
  explicit MemoryStore(std::string bytes = {}) : bytes_(std::move(bytes)) {}
  int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
  std::string read(int64_t offset, int64_t length) const override;
  bool append(std::string_view bytes) override;
  std::unique_ptr<ByteStore> duplicate() const override { return std::make_unique<MemoryStore>(bytes_); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class FileStore : public ByteStore {
 public:
  explicit FileStore(platform::FileHandle file) : file_(std::move(file)) {}
  int64_t size() const override { return file_.size(); }
  std::string read(int64_t offset, int64_t length) const override { return file_.read_at(offset, length); }
  bool append(std::string_view bytes) override { return file_.append(bytes); }
  std::unique_ptr<ByteStore> duplicate() const override { return std::make_unique<FileStore>(file_.duplicate()); }

 private:
  platform::FileHandle file_;
};

}  // namespace vx::pack
