// Ogg Vorbis through libvorbisfile. Damaged Ogg Vorbis files are refused here
// with everything released; libsndfile's own Vorbis path keeps the codec
// set-up (~5.7 KB) of every file it refuses, so no Vorbis stream may reach it.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "codec/sound_codec.h"

namespace vx::codec {
namespace {

using Source = SoundDecoder::Source;

// The decoder's channels one after the other into frames. Stereo goes four
// frames at a time through a local block, which the compiler turns into
// vector shuffles.
void interleave(float* const* channel, int channels, long frames, float* out) {
  long i = 0;
  if (channels == 2) {
    const float* left = channel[0];
    const float* right = channel[1];
    for (; i + 4 <= frames; i += 4) {
      float block[8];
      for (int k = 0; k < 4; ++k) {
        block[2 * k] = left[i + k];
        block[2 * k + 1] = right[i + k];
      }
      for (int k = 0; k < 8; ++k) out[2 * i + k] = block[k];
    }
  }
  for (; i < frames; ++i)
    for (int c = 0; c < channels; ++c) out[i * channels + c] = channel[c][i];
}

Source* as_source(void* user) { return static_cast<Source*>(user); }

const ov_callbacks kCallbacks = {
    [](void* out, size_t size, size_t count, void* user) -> size_t {
      if (size == 0) return 0;
      const int64_t got = as_source(user)->read(out, static_cast<int64_t>(size * count));
      return got > 0 ? static_cast<size_t>(got) / size : 0;
    },
    [](void* user, ogg_int64_t offset, int whence) -> int { return as_source(user)->seek(offset, whence) < 0 ? -1 : 0; },
    nullptr,  // the source is closed by its owner
    [](void* user) -> long { return static_cast<long>(as_source(user)->tell()); },
};

class VorbisCodec : public SoundDecoder::Codec {
 public:
  VorbisCodec() { std::memset(&file_, 0, sizeof file_); }
  ~VorbisCodec() override { ov_clear(&file_); }

  OggVorbis_File* file() { return &file_; }

  // Frames of the first stream's channel count; a chained stream whose
  // channel count changes ends the sound there.
  int64_t read(float* out, int64_t frames) override {
    int64_t done = 0;
    while (done < frames) {
      const int want = static_cast<int>(std::min<int64_t>(frames - done, 4096));
      float** pcm = nullptr;
      int link = 0;
      const long got = ov_read_float(&file_, &pcm, want, &link);
      if (got == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
      if (got <= 0) break;
      const vorbis_info* info = ov_info(&file_, link);
      if (!info || info->channels != channels) break;
      interleave(pcm, channels, got, out + done * channels);
      done += got;
    }
    return done;
  }

  bool seek(int64_t frame) override { return ov_pcm_seek(&file_, frame) == 0; }

 private:
  OggVorbis_File file_;
};

}  // namespace

OggContent ogg_content(Source& source) {
  constexpr long kMaxPage = 27 + 255 + 255 * 255;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, kMaxPage);
  const int64_t got = buffer ? source.read(buffer, kMaxPage) : 0;
  source.seek(0, SEEK_SET);
  OggContent content = OggContent::not_ogg;
  if (got >= 4 && std::memcmp(buffer, "OggS", 4) == 0) {
    ogg_sync_wrote(&sync, static_cast<long>(got));
    ogg_page page;
    content = OggContent::damaged;
    // A positive answer is a whole page with a valid checksum at the start.
    if (ogg_sync_pageseek(&sync, &page) > 0 && ogg_page_bos(&page)) {
      const std::string_view first(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
      if (first.starts_with("\x01vorbis")) content = OggContent::vorbis;
      else if (first.starts_with("OpusHead") || first.starts_with("\x7F" "FLAC")) content = OggContent::other_codec;
    }
  }
  ogg_sync_clear(&sync);
  return content;
}

std::unique_ptr<SoundDecoder::Codec> open_vorbis_codec(Source& source) {
  auto codec = std::make_unique<VorbisCodec>();
  // A failed open has released everything and zeroed the struct.
  if (ov_open_callbacks(&source, codec->file(), nullptr, 0, kCallbacks) != 0) return nullptr;
  const vorbis_info* info = ov_info(codec->file(), -1);
  const ogg_int64_t frames = ov_pcm_total(codec->file(), -1);
  if (!info || info->channels < 1 || info->rate < 1 || info->rate > INT32_MAX || frames <= 0) return nullptr;
  codec->rate = static_cast<int>(info->rate);
  codec->channels = info->channels;
  codec->frames = frames;
  return codec;
}

}  // namespace vx::codec
