// The decoder behind every stream: Ogg Vorbis decodes to the same samples as
// libsndfile gives for it, and damaged Ogg files are refused without keeping
// memory (each refused open once kept ~5.7 KB inside the Vorbis library).
#include <gtest/gtest.h>
#include <malloc.h>
#include <sndfile.h>

#include <vector>

#include "codec/sound_decoder.h"
#include "sound_fixture.h"

using namespace sound_test;
using vx::codec::SoundDecoder;

namespace {

std::vector<float> decode_all(SoundDecoder& decoder) {
  std::vector<float> all;
  std::vector<float> block(1000 * static_cast<size_t>(decoder.channels()));
  while (int64_t got = decoder.read(block.data(), 1000))
    all.insert(all.end(), block.begin(), block.begin() + got * decoder.channels());
  return all;
}

std::vector<float> decode_with_libsndfile(const std::string& path, SF_INFO& info) {
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(f, nullptr);
  if (!f) return {};
  std::vector<float> all(static_cast<size_t>(info.frames * info.channels));
  all.resize(static_cast<size_t>(sf_readf_float(f, all.data(), info.frames) * info.channels));
  sf_close(f);
  return all;
}

}  // namespace

TEST(SoundDecoder, OggVorbisDecodesToTheSamplesLibsndfileGives) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    const std::string path = write_sound("same" + std::to_string(channels) + ".ogg", kOgg, 22050, channels, 30000,
                                         sine(440, 0.5, 22050));
    SF_INFO info{};
    const std::vector<float> expected = decode_with_libsndfile(path, info);
    auto decoder = SoundDecoder::from_file(path);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->rate(), info.samplerate);
    EXPECT_EQ(decoder->channels(), info.channels);
    EXPECT_EQ(decoder->frames(), info.frames);
    EXPECT_EQ(decode_all(*decoder), expected);

    // A seek lands on the exact frame.
    ASSERT_TRUE(decoder->seek(12345));
    std::vector<float> after(10 * static_cast<size_t>(channels));
    ASSERT_EQ(decoder->read(after.data(), 10), 10);
    EXPECT_EQ(after, std::vector<float>(expected.begin() + 12345 * channels, expected.begin() + 12355 * channels));
  }
}

TEST(SoundDecoder, OggOpusStillGoesToLibsndfile) {
  const std::string path = write_sound("opus.ogg", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2, 4800, sine(440, 0.5, 48000));
  auto decoder = SoundDecoder::from_file(path);
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->rate(), 48000);
  EXPECT_EQ(decoder->channels(), 2);
  std::vector<float> samples = decode_all(*decoder);
  EXPECT_GT(samples.size(), 4000u);
}

TEST(SoundDecoder, DamagedOggIsRefusedWithoutKeepingMemory) {
  const std::string ogg = sound_bytes("cut.ogg", kOgg, 44100, 2, 4410, sine(440, 0.5, 44100));
  ASSERT_GT(ogg.size(), 4000u);
  std::string bad_first = ogg;
  bad_first[45] ^= 1;  // the identification header, checksum now wrong
  std::string bad_setup = ogg;
  bad_setup.replace(200, 16, 16, '\xFF');  // inside the set-up header, checksum now wrong

  // Cut inside each header, and pages with a broken checksum.
  const std::vector<std::string> damaged = {ogg.substr(0, 30), ogg.substr(0, 58),   ogg.substr(0, 100),
                                            ogg.substr(0, 1000), ogg.substr(0, 3000), bad_first, bad_setup};
  for (const std::string& bytes : damaged) EXPECT_FALSE(SoundDecoder::from_memory(bytes)) << bytes.size();

  const size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 300; ++i)
    for (const std::string& bytes : damaged) SoundDecoder::from_memory(bytes);
  // 2,100 refused opens; the old path kept ~12 MB. (Under AddressSanitizer the
  // counter stays 0 and LeakSanitizer checks at exit instead.)
  EXPECT_LT(mallinfo2().uordblks, before + 256 * 1024);
}

// Integer encodings come within -1..1 as they are read; floating-point and
// lossy ones may overshoot, and the streams limit those themselves.
TEST(SoundDecoder, SaysWhetherItsSamplesAreWithinRangeByNature) {
  const struct {
    const char* name;
    int format;
    bool limited;
  } cases[] = {
      {"full16.wav", kWav16, true},
      {"full8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, true},
      {"full24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, true},
      {"fullulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, true},
      {"fullfloat.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, false},
      {"full.ogg", kOgg, false},
      {"full.mp3", kMp3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoder = SoundDecoder::from_file(write_sound(c.name, c.format, 44100, 2, 4410, constant(1.0f, -1.0f)));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->limited(), c.limited);
    if (!c.limited) continue;
    for (float v : decode_all(*decoder)) ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << v;
  }
}
