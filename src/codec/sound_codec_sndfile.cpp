// Decoding through libsndfile's virtual I/O.
#include <sndfile.h>

#include "codec/sound_codec.h"

namespace vx::codec {
namespace {

using Source = SoundDecoder::Source;

Source* as_source(void* user) { return static_cast<Source*>(user); }

// Every callback receives the Source passed to sf_open_virtual as its user pointer. Write always
// reports 0 bytes, since files are opened for reading only.
SF_VIRTUAL_IO virtual_io() {
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* user) -> sf_count_t { return as_source(user)->size(); };
  io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
    return as_source(user)->seek(offset, whence);
  };
  io.read = [](void* out, sf_count_t count, void* user) -> sf_count_t { return as_source(user)->read(out, count); };
  io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
  io.tell = [](void* user) -> sf_count_t { return as_source(user)->tell(); };
  return io;
}

class SndfileCodec : public SoundDecoder::Codec {
 public:
  explicit SndfileCodec(SNDFILE* file) : file_(file) {}
  ~SndfileCodec() override { sf_close(file_); }
  // Negative results from libsndfile are reported as 0, so callers see 0 only as the end of the
  // data.
  int64_t read(float* out, int64_t frames) override {
    const sf_count_t got = sf_readf_float(file_, out, frames);
    return got > 0 ? got : 0;
  }
  // sf_seek returns the frame it reached, or -1; comparing with the request turns that into
  // success or failure.
  bool seek(int64_t frame) override { return sf_seek(file_, frame, SEEK_SET) == frame; }

 private:
  SNDFILE* file_;
};

// Integer encodings: libsndfile reads them as the integer over 2^(bits-1),
// always within -1..1.
bool integer_samples(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_IMA_ADPCM:
    case SF_FORMAT_MS_ADPCM:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<SoundDecoder::Codec> open_sndfile_codec(Source& source) {
  SF_VIRTUAL_IO io = virtual_io();
  // Zeroed so that libsndfile detects the format itself when reading. The Source must outlive the
  // SNDFILE, because every later read goes through its callbacks.
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &source);
  if (!file) return nullptr;
  auto codec = std::make_unique<SndfileCodec>(file);
  codec->rate = info.samplerate;
  codec->channels = info.channels;
  codec->frames = info.frames;
  // Only the integer encodings listed in integer_samples are marked as limited to -1..1.
  codec->limited = integer_samples(info.format);
  return codec;
}

}  // namespace vx::codec
