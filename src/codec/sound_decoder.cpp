/*
 * Opens a sound from bytes in memory or from a regular file and decodes it on demand. Each entry
 * point wraps its bytes in a Source, and open hands that Source to open_codec, which inspects the
 * first Ogg page to choose libvorbisfile, refusal or libsndfile. The decoder keeps the Source and
 * the Codec together because the codec reads through the Source on every later read and seek. The
 * public read and seek are thin forwards to the codec.
 */
#include "codec/sound_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "codec/sound_codec.h"

namespace vx::codec {
namespace {

// Owns its bytes; the position always stays within 0..size().
class MemorySource : public SoundDecoder::Source {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  int64_t size() override { return static_cast<int64_t>(bytes_.size()); }
  int64_t seek(int64_t offset, int whence) override {
    const int64_t base = whence == SEEK_CUR ? pos_ : whence == SEEK_END ? size() : 0;
    // Offsets beyond the size in either direction are refused before the addition, so base +
    // offset cannot overflow. Example: size 100, position 40, seek(-50, SEEK_CUR) gives target
    // -10, returns -1 and leaves the position at 40.
    if (offset > size() || offset < -size()) return -1;
    const int64_t target = base + offset;
    if (target < 0 || target > size()) return -1;
    pos_ = target;
    return pos_;
  }
  int64_t read(void* out, int64_t count) override {
    // The read is clamped to the bytes left; at the end, or for a count of zero or less, it copies
    // nothing and returns 0.
    const int64_t n = count < size() - pos_ ? count : size() - pos_;
    if (n <= 0) return 0;
    std::memcpy(out, bytes_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
  }
  int64_t tell() override { return pos_; }

 private:
  std::string bytes_;
  int64_t pos_ = 0;
};

class FileSource : public SoundDecoder::Source {
 public:
  explicit FileSource(FILE* file) : file_(file) {}
  ~FileSource() override { std::fclose(file_); }
  // Finds the size by seeking to the end and back to the old position; returns -1 when the seek to
  // the end fails.
  int64_t size() override {
    const off_t here = ftello(file_);
    if (fseeko(file_, 0, SEEK_END) != 0) return -1;
    const off_t end = ftello(file_);
    fseeko(file_, here, SEEK_SET);
    return end;
  }
  int64_t seek(int64_t offset, int whence) override {
    if (fseeko(file_, offset, whence) != 0) return -1;
    return ftello(file_);
  }
  int64_t read(void* out, int64_t count) override {
    // fread returns a short count at the end of the file or on an error; a non-positive count
    // reads nothing.
    return count > 0 ? static_cast<int64_t>(std::fread(out, 1, static_cast<size_t>(count), file_)) : 0;
  }
  int64_t tell() override { return ftello(file_); }

 private:
  FILE* file_;
};

// Ogg Vorbis goes to libvorbisfile, Ogg Opus and FLAC and every other format
// to libsndfile. An Ogg file whose first page is broken is refused: libsndfile
// would look for a later page and could take its Vorbis path from there.
std::unique_ptr<SoundDecoder::Codec> open_codec(SoundDecoder::Source& source) {
  // ogg_content leaves the source at byte 0, so whichever codec is chosen reads from the start.
  switch (ogg_content(source)) {
    case OggContent::vorbis: return open_vorbis_codec(source);
    case OggContent::damaged: return nullptr;
    case OggContent::not_ogg:
    case OggContent::other_codec: break;
  }
  return open_sndfile_codec(source);
}

}  // namespace

std::unique_ptr<SoundDecoder> SoundDecoder::from_memory(std::string bytes) {
  return open(std::make_unique<MemorySource>(std::move(bytes)));
}

std::unique_ptr<SoundDecoder> SoundDecoder::from_file(const std::string& native_path) {
  // Regular files only: a named pipe would block, a device never end.
  int fd = ::open(native_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  // The FILE is only made for a regular file; once fdopen succeeds it owns fd and fclose in
  // ~FileSource closes it, otherwise fd is closed here.
  FILE* file = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
  if (!file) {
    ::close(fd);
    return nullptr;
  }
  return open(std::make_unique<FileSource>(file));
}

std::unique_ptr<SoundDecoder> SoundDecoder::open(std::unique_ptr<Source> source) {
  // If no codec opens, returning drops the unique_ptr, which destroys the source and closes its
  // file.
  std::unique_ptr<Codec> codec = open_codec(*source);
  if (!codec) return nullptr;
  std::unique_ptr<SoundDecoder> decoder(new SoundDecoder);
  decoder->rate_ = codec->rate;
  decoder->channels_ = codec->channels;
  decoder->frames_ = codec->frames;
  decoder->limited_ = codec->limited;
  decoder->source_ = std::move(source);
  decoder->codec_ = std::move(codec);
  return decoder;
}

SoundDecoder::~SoundDecoder() = default;

// Only reachable on a decoder built by open, so codec_ is never null here.
int64_t SoundDecoder::read(float* out, int64_t frames) { return codec_->read(out, frames); }

bool SoundDecoder::seek(int64_t frame) { return codec_->seek(frame); }

}  // namespace vx::codec
