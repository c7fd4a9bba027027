// Progressive decoding of sound files into interleaved float samples in
// -1..1: Ogg Vorbis through libvorbisfile, WAV, FLAC, MP3 and the other
// formats libsndfile reads through libsndfile. Only the frames asked for are
// decoded; nothing is decoded up front.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace vx::codec {

class SoundDecoder {
 public:
  // Null when the bytes or the file are not a sound format we read.
  static std::unique_ptr<SoundDecoder> from_memory(std::string bytes);
  static std::unique_ptr<SoundDecoder> from_file(const std::string& native_path);

  ~SoundDecoder();
  SoundDecoder(const SoundDecoder&) = delete;
  SoundDecoder& operator=(const SoundDecoder&) = delete;

  int rate() const { return rate_; }
  int channels() const { return channels_; }
  // Frames the file says it holds; decoding may end earlier in a damaged file.
  int64_t frames() const { return frames_; }
  // Whether every sample read is within -1..1 (and never NaN) as it comes:
  // integer samples the library scales down. Floating-point formats and
  // lossy decoders may overshoot.
  bool limited() const { return limited_; }

  // Decodes up to `frames` frames into `out` (frames * channels floats) and
  // returns how many it decoded: fewer only at the end of the data.
  int64_t read(float* out, int64_t frames);

  // Moves the next read to `frame`; false when the decoder cannot go there.
  bool seek(int64_t frame);

  struct Source;  // where the encoded bytes come from
  struct Codec;   // the library that decodes them

 private:
  SoundDecoder() = default;
  static std::unique_ptr<SoundDecoder> open(std::unique_ptr<Source> source);

  std::unique_ptr<Source> source_;
  std::unique_ptr<Codec> codec_;  // declared after source_: closed before its bytes go
  int rate_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;
  bool limited_ = false;
};

}  // namespace vx::codec
