// A pack read through a pooled file: the byte store of animation packs,
// which stay readable until the process ends without each holding a file
// descriptor for all that time.
#pragma once
#include <memory>

#include "pack/byte_store.h"
#include "platform/pooled_file.h"

namespace vx::pack {

class PooledFileStore : public ByteStore {
 public:
  explicit PooledFileStore(std::shared_ptr<platform::PooledFile> file) : file_(std::move(file)) {}
  int64_t size() const override { return file_->size(); }
  std::string read(int64_t offset, int64_t length) const override { return file_->read_at(offset, length); }
  bool append(std::string_view) override { return false; }  // read-only
  std::unique_ptr<ByteStore> duplicate() const override { return std::make_unique<PooledFileStore>(file_); }

 private:
  std::shared_ptr<platform::PooledFile> file_;
};

}  // namespace vx::pack
