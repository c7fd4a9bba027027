// Streams in the mixer, driven without a device: positions, lengths and
// seconds, playing to the end, looping, states, seeking, volumes, mixing and
// bad handles and files.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "textbase/encoding.h"
#include "codec/sound_decoder.h"
#include "sound/mixer.h"
#include "sound_fixture.h"

using namespace sound_test;
using vx::sound::ChannelState;
using vx::sound::Mixer;

namespace {

constexpr int kRate = 44100;

struct FormatCase {
  const char* name;
  int format;
  int rate;
  int channels;
  int frames;
};

const FormatCase kFormats[] = {
    {"mono.wav", kWav16, 44100, 1, 44100},
    {"stereo.wav", kWav16, 22050, 2, 11025},
    {"mono.flac", kFlac, 48000, 1, 24000},
    {"stereo.ogg", kOgg, 44100, 2, 44100},
    {"mono.mp3", kMp3, 22050, 1, 22050},
    {"stereo.mp3", kMp3, 44100, 2, 66150},
};

}  // namespace

TEST(SoundStream, LengthsPositionsAndSecondsCountDecoded16BitPcm) {
  for (const FormatCase& f : kFormats) {
    SCOPED_TRACE(f.name);
    Mixer mixer(kRate);
    uint32_t h = mixer.create_stream_file(write_sound(f.name, f.format, f.rate, f.channels, f.frames, sine(440, 0.5, f.rate)));
    ASSERT_NE(h, 0u);
    const int64_t block = 2 * f.channels;
    EXPECT_EQ(mixer.length(h), f.frames * block);
    EXPECT_EQ(mixer.position(h), 0);
    EXPECT_EQ(mixer.seconds_to_bytes(h, 1.0), f.rate * block);
    EXPECT_EQ(mixer.seconds_to_bytes(h, 0.25), f.rate / 4 * block);
    EXPECT_DOUBLE_EQ(mixer.bytes_to_seconds(h, mixer.length(h)), static_cast<double>(f.frames) / f.rate);

    // A tenth of a second of output consumes a tenth of a second of the file.
    ASSERT_TRUE(mixer.play(h, false));
    render(mixer, kRate / 10);
    EXPECT_NEAR(static_cast<double>(mixer.position(h)), f.rate / 10 * block, block);
    EXPECT_EQ(mixer.position(h) % block, 0);
    EXPECT_NEAR(mixer.bytes_to_seconds(h, mixer.position(h)), 0.1, 1.0 / f.rate);

    // Played to the end: stopped at the end, silent, and a new play starts over.
    std::vector<float> out = render(mixer, kRate * 2);
    EXPECT_EQ(mixer.state(h), ChannelState::stopped);
    EXPECT_EQ(mixer.position(h), mixer.length(h));
    EXPECT_EQ(mixer.length(h), f.frames * block);
    EXPECT_EQ(peak(out, 0, kRate * 3 / 2), 0.0f);
    EXPECT_GT(peak(out, 0, 0, kRate / 10), 0.4f);
    ASSERT_TRUE(mixer.play(h, false));
    render(mixer, 100);
    EXPECT_LT(mixer.position(h), 200 * block);
  }
}

TEST(SoundStream, ResamplesToTheOutputRateAndMapsChannels) {
  Mixer mixer(kRate);
  uint32_t mono = mixer.create_stream_file(write_sound("r.wav", kWav16, 22050, 1, 22050, sine(1000, 0.5, 22050)));
  ASSERT_TRUE(mixer.play(mono, false));
  std::vector<float> out = render(mixer, kRate / 2);
  EXPECT_NEAR(frequency(out, 0, kRate), 1000, 5);
  EXPECT_NEAR(peak(out, 0), 0.5, 0.01);
  for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]);  // mono on both sides
  mixer.free_stream(mono);

  uint32_t stereo = mixer.create_stream_file(write_sound("lr.wav", kWav16, 48000, 2, 4800, constant(0.25f, -0.5f)));
  ASSERT_TRUE(mixer.play(stereo, false));
  out = render(mixer, 1000);
  EXPECT_NEAR(out[1000], 0.25f, 1e-3);
  EXPECT_NEAR(out[1001], -0.5f, 1e-3);
}

// At the output's own rate every frame plays as decoded, across chunk
// boundaries and uneven render sizes, up to the last frame, then silence.
TEST(SoundStream, SameRateStreamsPlayTheirFramesUnchanged) {
  for (int channels : {1, 2, 3}) {
    SCOPED_TRACE(channels);
    const int frames = 5000;
    const std::string path = write_sound("same" + std::to_string(channels) + ".wav", kWav16, kRate, channels, frames,
                                         [](int i, int c) { return static_cast<float>((i * 7 + c * 1000) % 3000) / 4000.0f - 0.3f; });
    auto decoder = vx::codec::SoundDecoder::from_file(path);
    ASSERT_TRUE(decoder);
    std::vector<float> decoded(static_cast<size_t>(frames) * channels);
    ASSERT_EQ(decoder->read(decoded.data(), frames), frames);

    Mixer mixer(kRate);
    uint32_t h = mixer.create_stream_file(path);
    ASSERT_TRUE(mixer.play(h, false));
    std::vector<float> out;
    for (int size : {700, 1, 1023, 1024, 2000, 1000}) {
      std::vector<float> part = render(mixer, size);
      out.insert(out.end(), part.begin(), part.end());
    }
    for (int i = 0; i < frames; ++i) {
      const float* frame = &decoded[static_cast<size_t>(i) * channels];
      ASSERT_EQ(out[2 * i], frame[0]) << "frame " << i;
      ASSERT_EQ(out[2 * i + 1], channels == 1 ? frame[0] : frame[1]) << "frame " << i;
    }
    for (size_t i = 2 * frames; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "after the end, value " << i;
    EXPECT_EQ(mixer.state(h), ChannelState::stopped);
  }
}

// Streams longer than the ring of decoded frames a stream keeps, so that
// decoding wraps around it several times: at the output's rate every frame
// plays as decoded; at another rate a slow sine plays smoothly through,
// also where the interpolated frames sit at the ring's end and start.
TEST(SoundStream, LongStreamsPlayThroughTheRingOfDecodedFrames) {
  const int frames = 100000;
  const std::string path = write_sound("long.wav", kWav16, kRate, 2, frames,
                                       [](int i, int c) { return static_cast<float>((i * 7 + c * 1000) % 3000) / 4000.0f - 0.3f; });
  auto decoder = vx::codec::SoundDecoder::from_file(path);
  ASSERT_TRUE(decoder);
  std::vector<float> decoded(2 * static_cast<size_t>(frames));
  ASSERT_EQ(decoder->read(decoded.data(), frames), frames);
  Mixer mixer(kRate);
  uint32_t h = mixer.create_stream_file(path);
  ASSERT_TRUE(mixer.play(h, false));
  std::vector<float> out;
  for (int i = 0; out.size() < decoded.size(); ++i) {
    std::vector<float> part = render(mixer, (i * 997) % 2500 + 1);
    out.insert(out.end(), part.begin(), part.end());
  }
  for (size_t i = 0; i < decoded.size(); ++i) ASSERT_EQ(out[i], decoded[i]) << "frame " << i / 2;

  const int slow_rate = 22050, slow_frames = 80000;
  Mixer resampling(kRate);
  uint32_t slow = resampling.create_stream_file(write_sound("longsine.wav", kWav16, slow_rate, 1, slow_frames, sine(50, 0.5, slow_rate)));
  ASSERT_TRUE(resampling.play(slow, false));
  out.clear();
  for (int i = 0; out.size() < 4 * static_cast<size_t>(slow_frames); ++i) {
    std::vector<float> part = render(resampling, (i * 613) % 1500 + 1);
    out.insert(out.end(), part.begin(), part.end());
  }
  // Output frame k is source frame k / 2, halfway between two for odd k.
  for (int k = 0; k < 2 * (slow_frames - 1); ++k) {
    const double expected = 0.5 * std::sin(2 * std::numbers::pi * 50 * k / (2.0 * slow_rate));
    ASSERT_NEAR(out[2 * static_cast<size_t>(k)], expected, 1e-3) << "output frame " << k;
  }
}

// Samples beyond -1..1 and NaNs of a floating-point file are limited when
// they are decoded, as 16-bit decoding would: at half the output volume they
// play at half the limit, at the output's rate or another, and the sample
// data of the channel holds them limited.
TEST(SoundStream, OvershootingSamplesAreLimitedWhenDecoded) {
  const float values[] = {1.5f, -3.0f, std::nanf(""), 0.25f, INFINITY};
  const float limited[] = {1.0f, -1.0f, 0.0f, 0.25f, 1.0f};
  // Runs of 100 frames of each value, on both channels.
  auto signal = [&](int i, int) { return values[(i / 100) % 5]; };
  for (int rate : {kRate, kRate / 2}) {
    SCOPED_TRACE(rate);
    Mixer mixer(kRate);
    ASSERT_TRUE(mixer.set_volume(0.5f));
    uint32_t h = mixer.create_stream_file(write_sound("over.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, rate, 2, 1000, signal));
    ASSERT_TRUE(mixer.play(h, false));
    const int per_frame = kRate / rate;
    std::vector<float> out = render(mixer, 1000 * per_frame);
    for (int run = 0; run < 10; ++run) {
      const size_t middle = 2 * static_cast<size_t>((run * 100 + 50) * per_frame);
      EXPECT_EQ(out[middle], 0.5f * limited[run % 5]) << "run " << run;
      EXPECT_EQ(out[middle + 1], 0.5f * limited[run % 5]) << "run " << run;
    }
    std::vector<float> data(256);
    EXPECT_EQ(mixer.get_data(h, vx::sound::kDataFloat | 1024, data), 1024);
    for (float v : data) EXPECT_TRUE(v == 1.0f || v == -1.0f || v == 0.0f || v == 0.25f) << v;
  }
}

TEST(SoundStream, LoopsUntilTheLoopFlagIsCleared) {
  Mixer mixer(kRate);
  // 0.1 s of a constant level, so every output frame while playing is non-zero.
  uint32_t h = mixer.create_stream_file(write_sound("loop.wav", kWav16, kRate, 1, kRate / 10, constant(0.5f)));
  EXPECT_EQ(mixer.flags(h, vx::sound::kSampleLoop, vx::sound::kSampleLoop), vx::sound::kSampleLoop);
  ASSERT_TRUE(mixer.play(h, false));
  std::vector<float> out = render(mixer, kRate * 35 / 100);
  EXPECT_EQ(mixer.state(h), ChannelState::playing);
  EXPECT_NEAR(out.back(), 0.5f, 1e-3);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], 0.5f, 1e-3) << "gap at sample " << i;
  EXPECT_EQ(mixer.position(h), (kRate * 35 / 100 - 3 * kRate / 10) * 2);

  // Other bits never change; clearing the flag ends the stream at its next end.
  EXPECT_EQ(mixer.flags(h, 0xFFFFFFFF, vx::sound::kSampleLoop), vx::sound::kSampleLoop);
  EXPECT_EQ(mixer.flags(h, 0xFFFFFFFF, 0xFFFFFFFF & ~vx::sound::kSampleLoop), vx::sound::kSampleLoop);
  EXPECT_EQ(mixer.flags(h, 0, vx::sound::kSampleLoop), 0);
  out = render(mixer, kRate / 10);
  EXPECT_EQ(mixer.state(h), ChannelState::stopped);
  EXPECT_EQ(out[2 * (kRate / 20 - 100)], 0.5f);
  EXPECT_EQ(out.back(), 0.0f);
}

TEST(SoundStream, PauseStopPlayAndRestart) {
  Mixer mixer(kRate);
  uint32_t h = mixer.create_stream_file(write_sound("states.wav", kWav16, kRate, 2, kRate, constant(0.5f, 0.5f)));
  EXPECT_EQ(mixer.state(h), ChannelState::stopped);
  EXPECT_FALSE(mixer.pause(h));  // not playing
  ASSERT_TRUE(mixer.play(h, false));
  render(mixer, 4410);
  ASSERT_TRUE(mixer.pause(h));
  EXPECT_EQ(mixer.state(h), ChannelState::paused);
  const int64_t paused_at = mixer.position(h);
  EXPECT_EQ(paused_at, 4410 * 4);
  EXPECT_EQ(peak(render(mixer, 4410), 0), 0.0f);  // pause is silent
  EXPECT_EQ(mixer.position(h), paused_at);

  ASSERT_TRUE(mixer.play(h, false));  // resumes
  EXPECT_EQ(mixer.state(h), ChannelState::playing);
  render(mixer, 100);
  EXPECT_EQ(mixer.position(h), paused_at + 400);

  ASSERT_TRUE(mixer.stop(h));  // keeps the position
  EXPECT_EQ(mixer.state(h), ChannelState::stopped);
  EXPECT_EQ(mixer.position(h), paused_at + 400);
  ASSERT_TRUE(mixer.play(h, true));  // restart
  EXPECT_EQ(mixer.position(h), 0);
}

TEST(SoundStream, SeeksToWholeFramesWithinTheStream) {
  Mixer mixer(kRate);
  // Each frame's value tells where it is: frame i holds (i % 1000) / 1000.
  auto ramp = [](int i, int) { return static_cast<float>(i % 1000) / 1000.0f; };
  uint32_t h = mixer.create_stream_file(write_sound("ramp.wav", kWav16, kRate, 2, kRate, ramp));
  const int64_t bytes = mixer.seconds_to_bytes(h, 0.5);
  EXPECT_EQ(bytes, 22050 * 4);
  ASSERT_TRUE(mixer.set_position(h, bytes + 3));  // rounded down to the frame
  EXPECT_EQ(mixer.position(h), bytes);
  ASSERT_TRUE(mixer.play(h, false));
  std::vector<float> out = render(mixer, 10);
  EXPECT_NEAR(out[0], 0.050f, 1e-4);  // frame 22050
  EXPECT_NEAR(out[18], 0.059f, 1e-4);

  for (int64_t bad : {int64_t{-1}, int64_t{-4}, mixer.length(h) + 4, int64_t{1} << 40}) {
    EXPECT_FALSE(mixer.set_position(h, bad)) << bad;
  }
  EXPECT_EQ(mixer.seconds_to_bytes(h, -0.5), -1);
  EXPECT_EQ(mixer.seconds_to_bytes(h, std::nan("")), -1);
  EXPECT_FALSE(mixer.set_position(h, mixer.seconds_to_bytes(h, 1e300)));
  EXPECT_EQ(mixer.state(h), ChannelState::playing);
  EXPECT_EQ(mixer.position(h), bytes + 40);

  // Seeking to the very end ends the stream on the next render.
  ASSERT_TRUE(mixer.set_position(h, mixer.length(h)));
  render(mixer, 10);
  EXPECT_EQ(mixer.state(h), ChannelState::stopped);
}

TEST(SoundStream, ChannelAndOutputVolumes) {
  Mixer mixer(kRate);
  uint32_t h = mixer.create_stream_file(write_sound("vol.wav", kWav16, kRate, 1, kRate, sine(441, 0.8, kRate)));
  ASSERT_TRUE(mixer.play(h, false));
  EXPECT_NEAR(peak(render(mixer, 1000), 0), 0.8, 0.01);
  ASSERT_TRUE(mixer.set_attribute(h, vx::sound::kAttributeVolume, 0.5f));
  EXPECT_NEAR(peak(render(mixer, 1000), 0), 0.4, 0.01);
  ASSERT_TRUE(mixer.set_volume(0.5f));
  EXPECT_FLOAT_EQ(mixer.volume(), 0.5f);
  EXPECT_NEAR(peak(render(mixer, 1000), 0), 0.2, 0.01);
  ASSERT_TRUE(mixer.set_attribute(h, vx::sound::kAttributeVolume, 0.0f));
  EXPECT_EQ(peak(render(mixer, 1000), 0), 0.0f);

  // Refused values change nothing.
  for (float bad : {-0.1f, 1.5f, std::nanf("")}) EXPECT_FALSE(mixer.set_volume(bad)) << bad;
  EXPECT_FLOAT_EQ(mixer.volume(), 0.5f);
  for (float bad : {-1.0f, std::nanf(""), INFINITY})
    EXPECT_FALSE(mixer.set_attribute(h, vx::sound::kAttributeVolume, bad)) << bad;
  EXPECT_FALSE(mixer.set_attribute(h, 1, 0.5f));  // only the volume attribute
}

TEST(SoundStream, MixesStreamsAndClipsTheSum) {
  Mixer mixer(kRate);
  uint32_t a = mixer.create_stream_file(write_sound("a.wav", kWav16, kRate, 1, kRate, constant(0.25f)));
  uint32_t b = mixer.create_stream_file(write_sound("b.wav", kWav16, kRate, 2, kRate, constant(0.5f, -0.5f)));
  ASSERT_TRUE(mixer.play(a, false));
  ASSERT_TRUE(mixer.play(b, false));
  std::vector<float> out = render(mixer, 100);
  EXPECT_NEAR(out[10], 0.75f, 1e-3);
  EXPECT_NEAR(out[11], -0.25f, 1e-3);

  uint32_t c = mixer.create_stream_file(write_sound("c.wav", kWav16, kRate, 1, kRate, constant(0.5f)));
  ASSERT_TRUE(mixer.play(c, false));
  out = render(mixer, 100);
  EXPECT_EQ(out[10], 1.0f);
  EXPECT_NEAR(out[11], 0.25f, 1e-3);
}

TEST(SoundStream, BadHandlesGiveTheErrorValues) {
  Mixer mixer(kRate);
  uint32_t h = mixer.create_stream_file(write_sound("bad.wav", kWav16, kRate, 1, 100, constant(0.5f)));
  uint32_t fx = mixer.set_fx(h, vx::sound::kFxEcho, 0);
  ASSERT_NE(fx, 0u);
  uint32_t freed = mixer.create_stream_file(write_sound("freed.wav", kWav16, kRate, 1, 100, constant(0.5f)));
  ASSERT_TRUE(mixer.play(freed, false));
  ASSERT_TRUE(mixer.free_stream(freed));
  EXPECT_FALSE(mixer.free_stream(freed));
  EXPECT_EQ(peak(render(mixer, 50), 0), 0.0f);

  float buffer[256];
  for (uint32_t bad : {0u, freed, fx, 999u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(mixer.play(bad, false));
    EXPECT_FALSE(mixer.pause(bad));
    EXPECT_FALSE(mixer.stop(bad));
    EXPECT_EQ(mixer.state(bad), ChannelState::stopped);
    EXPECT_EQ(mixer.length(bad), -1);
    EXPECT_EQ(mixer.position(bad), -1);
    EXPECT_FALSE(mixer.set_position(bad, 0));
    EXPECT_EQ(mixer.seconds_to_bytes(bad, 1.0), -1);
    EXPECT_EQ(mixer.bytes_to_seconds(bad, 0), -1);
    EXPECT_EQ(mixer.flags(bad, 4, 4), -1);
    EXPECT_FALSE(mixer.set_attribute(bad, vx::sound::kAttributeVolume, 1.0f));
    EXPECT_EQ(mixer.set_fx(bad, vx::sound::kFxEcho, 0), 0u);
    EXPECT_EQ(mixer.get_data(bad, vx::sound::kDataFft512, buffer), -1);
    EXPECT_EQ(mixer.get_data(bad, 1024, buffer), -1);
  }
  // Handles are never reused.
  EXPECT_GT(mixer.create_stream_file(write_sound("new.wav", kWav16, kRate, 1, 100, constant(0.5f))), freed);
}

TEST(SoundStream, FilesThatAreNotSoundGiveNoStream) {
  Mixer mixer(kRate);
  std::string mp3 = sound_bytes("whole.mp3", kMp3, kRate, 2, kRate * 2, sine(440, 0.5, kRate));
  ASSERT_GT(mp3.size(), 1000u);
  EXPECT_EQ(mixer.create_stream_file("no such file.wav"), 0u);
  EXPECT_EQ(mixer.create_stream_file(testing::TempDir()), 0u);  // a folder
  EXPECT_EQ(mixer.create_stream_memory(""), 0u);
  EXPECT_EQ(mixer.create_stream_memory("hello, this is text and not sound\n"), 0u);
  EXPECT_EQ(mixer.create_stream_memory(std::string(4096, '\0')), 0u);
  EXPECT_EQ(mixer.create_stream_memory(mp3.substr(0, 100)), 0u);
  std::string wav = sound_bytes("cut.wav", kWav16, kRate, 1, kRate, constant(0.5f));
  EXPECT_EQ(mixer.create_stream_memory(wav.substr(0, 30)), 0u);  // header cut short

  // A WAV whose data stops early and an MP3 cut in the middle play what is
  // there and end; the length becomes what was really decoded.
  for (std::string cut : {wav.substr(0, wav.size() / 2), mp3.substr(0, mp3.size() / 2)}) {
    uint32_t h = mixer.create_stream_memory(cut);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(mixer.play(h, false));
    render(mixer, kRate * 3);
    EXPECT_EQ(mixer.state(h), ChannelState::stopped);
    EXPECT_GT(mixer.length(h), 0);
    EXPECT_EQ(mixer.position(h), mixer.length(h));
  }
}

TEST(SoundStream, FindsFilesByGbkNameIgnoringCase) {
  Mixer mixer(kRate);
  std::string path = write_sound("音乐.WAV", kWav16, kRate, 1, 100, constant(0.5f));
  std::string lower = path.substr(0, path.size() - 3) + "wav";
  EXPECT_NE(mixer.create_stream_file(vx::textbase::gbk(lower)), 0u);
  EXPECT_EQ(mixer.create_stream_file(lower), 0u);  // the UTF-8 bytes read as GBK name another file
}
