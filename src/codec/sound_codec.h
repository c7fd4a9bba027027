// The pieces behind SoundDecoder: where encoded bytes come from, and the two
// libraries that decode them.
#pragma once
#include <cstdint>
#include <memory>

#include "codec/sound_decoder.h"

namespace vx::codec {

// Encoded bytes read in order with seeks, as both libraries ask for them.
struct SoundDecoder::Source {
  virtual ~Source() = default;
  virtual int64_t size() = 0;
  virtual int64_t seek(int64_t offset, int whence) = 0;  // new position, -1 on failure
  virtual int64_t read(void* out, int64_t count) = 0;    // bytes read, 0 at the end
  virtual int64_t tell() = 0;
};

// An open decoder over a Source that outlives it.
struct SoundDecoder::Codec {
  virtual ~Codec() = default;
  virtual int64_t read(float* out, int64_t frames) = 0;
  virtual bool seek(int64_t frame) = 0;
  int rate = 0;
  int channels = 0;
  int64_t frames = 0;
  bool limited = false;  // see SoundDecoder::limited
};

// libsndfile over the source; null when it reads no format there.
std::unique_ptr<SoundDecoder::Codec> open_sndfile_codec(SoundDecoder::Source& source);

// What an Ogg file's first page says it holds. Read with libogg, as both
// libraries read it; the source is left at its start.
enum class OggContent {
  not_ogg,      // not an Ogg file at all
  vorbis,       // the first packet is a Vorbis identification header
  other_codec,  // Opus or FLAC
  damaged,      // starts as Ogg, but the first page is broken or holds neither
};
OggContent ogg_content(SoundDecoder::Source& source);

// libvorbisfile over the source; null when it cannot decode it.
std::unique_ptr<SoundDecoder::Codec> open_vorbis_codec(SoundDecoder::Source& source);

}  // namespace vx::codec
