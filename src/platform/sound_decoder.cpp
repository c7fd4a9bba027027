/*
 * Decodes sound through libsndfile's virtual I/O, so encoded bytes in memory and an open file take
 * one path. from_memory and from_file wrap the bytes in a Source and hand it to open, which gives
 * libsndfile the Source as the user pointer of every callback and keeps it in the decoder beside
 * the SNDFILE handle. The Source must outlive that handle: the destructor body closes the handle
 * before source_ is destroyed.
 */
#include "platform/sound_decoder.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace vx {

// The encoded bytes behind libsndfile's virtual I/O: a block in memory or an
// open file that is read as decoding goes on.
struct SoundDecoder::Source {
  virtual ~Source() = default;
  virtual sf_count_t size() = 0;
  virtual sf_count_t seek(sf_count_t offset, int whence) = 0;  // new position, -1 on failure
  virtual sf_count_t read(void* out, sf_count_t count) = 0;
  virtual sf_count_t tell() = 0;
};

namespace {

// Holds the whole encoded file; reads copy from it, and seeks move one position kept within
// 0..size.
class MemorySource : public SoundDecoder::Source {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  sf_count_t size() override { return static_cast<sf_count_t>(bytes_.size()); }
  sf_count_t seek(sf_count_t offset, int whence) override {
    // SEEK_SET and any other whence count from the start. E.g. size 100, pos 40: seek(-50,
    // SEEK_CUR) gives -10 and fails, seek(0, SEEK_END) gives 100.
    sf_count_t base = whence == SEEK_CUR ? pos_ : whence == SEEK_END ? size() : 0;
    sf_count_t target = base + offset;
    if (target < 0 || target > size()) return -1;
    pos_ = target;
    return pos_;
  }
  sf_count_t read(void* out, sf_count_t count) override {
    // Clamped to what remains; at the end, or for a negative count, nothing is copied and 0 is
    // returned.
    sf_count_t n = count < size() - pos_ ? count : size() - pos_;
    if (n <= 0) return 0;
    std::memcpy(out, bytes_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
  }
  sf_count_t tell() override { return pos_; }

 private:
  std::string bytes_;
  sf_count_t pos_ = 0;
};

class FileSource : public SoundDecoder::Source {
 public:
  explicit FileSource(FILE* file) : file_(file) {}
  ~FileSource() override { std::fclose(file_); }
  // Finds the length by seeking to the end and back, so the read position is where it was.
  sf_count_t size() override {
    off_t here = ftello(file_);
    if (fseeko(file_, 0, SEEK_END) != 0) return -1;
    off_t end = ftello(file_);
    fseeko(file_, here, SEEK_SET);
    return end;
  }
  sf_count_t seek(sf_count_t offset, int whence) override {
    if (fseeko(file_, offset, whence) != 0) return -1;
    return ftello(file_);
  }
  sf_count_t read(void* out, sf_count_t count) override {
    // A count of zero or less reads nothing.
    return count > 0 ? static_cast<sf_count_t>(std::fread(out, 1, static_cast<size_t>(count), file_)) : 0;
  }
  sf_count_t tell() override { return ftello(file_); }

 private:
  FILE* file_;
};

SoundDecoder::Source* as_source(void* user) { return static_cast<SoundDecoder::Source*>(user); }

SF_VIRTUAL_IO virtual_io() {
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* user) { return as_source(user)->size(); };
  io.seek = [](sf_count_t offset, int whence, void* user) { return as_source(user)->seek(offset, whence); };
  io.read = [](void* out, sf_count_t count, void* user) { return as_source(user)->read(out, count); };
  // Decoders only read: a write stores nothing and reports 0 bytes.
  io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
  io.tell = [](void* user) { return as_source(user)->tell(); };
  return io;
}

SNDFILE* sndfile(void* file) { return static_cast<SNDFILE*>(file); }

}  // namespace

std::unique_ptr<SoundDecoder> SoundDecoder::from_memory(std::string bytes) {
  return open(std::make_unique<MemorySource>(std::move(bytes)));
}

std::unique_ptr<SoundDecoder> SoundDecoder::from_file(const std::string& native_path) {
  // Regular files only: a named pipe would block, a device never end.
  int fd = ::open(native_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  // A pipe or device is closed without being read; once fdopen succeeds the FILE owns the
  // descriptor and the fclose in ~FileSource closes both.
  FILE* file = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
  if (!file) {
    ::close(fd);
    return nullptr;
  }
  return open(std::make_unique<FileSource>(file));
}

std::unique_ptr<SoundDecoder> SoundDecoder::open(std::unique_ptr<Source> source) {
  SF_VIRTUAL_IO io = virtual_io();
  SF_INFO info{};
  // If the open fails, the unique_ptr still owns the Source and frees it on return, closing a file
  // source's FILE.
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, source.get());
  if (!file) return nullptr;
  std::unique_ptr<SoundDecoder> decoder(new SoundDecoder);
  decoder->source_ = std::move(source);
  decoder->file_ = file;
  decoder->rate_ = info.samplerate;
  decoder->channels_ = info.channels;
  decoder->frames_ = info.frames;
  return decoder;
}

SoundDecoder::~SoundDecoder() {
  if (file_) sf_close(sndfile(file_));
}

int64_t SoundDecoder::read(float* out, int64_t frames) {
  sf_count_t got = sf_readf_float(sndfile(file_), out, frames);
  // Errors and the end of the stream both give 0 frames.
  return got > 0 ? got : 0;
}

// True only when libsndfile lands on exactly the frame asked for.
bool SoundDecoder::seek(int64_t frame) { return sf_seek(sndfile(file_), frame, SEEK_SET) == frame; }

}  // namespace vx
