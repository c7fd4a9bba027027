// The sound script functions. They carry the names of the sound library's
// functions but not always their arguments: positions are set in seconds,
// BASS_ChannelBytes2Seconds gives the current position in seconds, and
// BASS_ChannelSetAttribute always sets the volume.
#include "sound/families.h"

#include <cmath>
#include <vector>

#include "script/args.h"
#include "script/registry.h"
#include "sound/sound_state.h"
#include "sound/sound_system.h"
#include "sound/sound_values.h"

namespace vx::sound {
namespace {

constexpr int kDefaultDevice = -1;
constexpr int kOutputRate = 44100;

sound::Mixer* mixer() {
  const std::unique_ptr<sound::SoundSystem>& system = sound::state().system;
  return system ? system->mixer() : nullptr;
}

uint32_t arg_handle(lua_State* L, int i) { return static_cast<uint32_t>(script::arg_int(L, i)); }

// A number truncated toward zero to 32 bits; NaN and infinities give 0.
uint32_t number_to_handle(double v) {
  if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(v));
}

// 64-bit positions reach scripts as their low 32 bits taken as signed, so
// the error value -1 stays -1.
void push_low32(lua_State* L, int64_t v) { script::push_int(L, static_cast<int32_t>(static_cast<uint32_t>(v))); }

int stream_create_file(lua_State* L) {
  std::string path = script::arg_text(L, 1);
  sound::Mixer* m = mixer();
  script::push_int(L, m ? m->create_stream_file(path) : 0);
  return 1;
}

int channel_play(lua_State* L) {
  if (sound::Mixer* m = mixer()) m->play(arg_handle(L, 1), script::arg_bool(L, 2));
  return 0;
}

int channel_pause(lua_State* L) {
  if (sound::Mixer* m = mixer()) m->pause(arg_handle(L, 1));
  return 0;
}

int channel_stop(lua_State* L) {
  if (sound::Mixer* m = mixer()) m->stop(arg_handle(L, 1));
  return 0;
}

int channel_is_active(lua_State* L) {
  sound::Mixer* m = mixer();
  script::push_bool(L, m && m->state(arg_handle(L, 1)) == sound::ChannelState::playing);
  return 1;
}

int set_volume(lua_State* L) {
  if (sound::Mixer* m = mixer()) m->set_volume(static_cast<float>(script::arg_number(L, 1)));
  return 0;
}

int get_volume(lua_State* L) {
  sound::Mixer* m = mixer();
  script::push_number(L, m ? m->volume() : -1.0);
  return 1;
}

int channel_set_position(lua_State* L) {
  if (sound::Mixer* m = mixer()) {
    uint32_t handle = arg_handle(L, 1);
    m->set_position(handle, m->seconds_to_bytes(handle, script::arg_number(L, 2)));
  }
  return 0;
}

int channel_set_fx(lua_State* L) {
  sound::Mixer* m = mixer();
  script::push_int(L, m ? m->set_fx(arg_handle(L, 1), script::arg_int(L, 2), 0) : 0);
  return 1;
}

int channel_flags(lua_State* L) {
  if (sound::Mixer* m = mixer()) m->flags(arg_handle(L, 1), static_cast<uint32_t>(script::arg_int(L, 2)), sound::kSampleLoop);
  return 0;
}

// A table of 256 numbers (512 for a 512-sample FFT): the sample or FFT data
// the request delivered, zero where it delivered nothing. Requests larger
// than the table are cut to it.
int channel_get_data(lua_State* L) {
  const uint32_t request = static_cast<uint32_t>(script::arg_int(L, 2));
  std::vector<float> buffer(request == sound::kDataFft512 ? 512 : 256, 0.0f);
  if (sound::Mixer* m = mixer()) m->get_data(arg_handle(L, 1), request, buffer);
  script::push_array(L, buffer);
  return 1;
}

int stream_free(lua_State* L) {
  if (sound::Mixer* m = mixer()) m->free_stream(arg_handle(L, 1));
  return 0;
}

int channel_get_position(lua_State* L) {
  sound::Mixer* m = mixer();
  push_low32(L, m ? m->position(arg_handle(L, 1)) : -1);
  return 1;
}

int channel_get_length(lua_State* L) {
  sound::Mixer* m = mixer();
  push_low32(L, m ? m->length(arg_handle(L, 1)) : -1);
  return 1;
}

int channel_bytes_to_seconds(lua_State* L) {
  sound::Mixer* m = mixer();
  uint32_t handle = arg_handle(L, 1);
  script::push_number(L, m ? m->bytes_to_seconds(handle, m->position(handle)) : -1.0);
  return 1;
}

int channel_set_attribute(lua_State* L) {
  if (sound::Mixer* m = mixer())
    m->set_attribute(number_to_handle(script::arg_number(L, 1)), sound::kAttributeVolume,
                     static_cast<float>(script::arg_number(L, 2)));
  return 0;
}

const script::ScriptFunction kSoundFunctions[] = {
    /// args: path: text
    /// results: stream: integer
    /// zh: 打开声音文件创建声音流；失败返回 0。
    /// en: Opens a sound file as a stream; 0 on failure.
    {"BASS_StreamCreateFile", stream_create_file, 1},
    /// args: stream: integer, restart: boolean
    /// results: none
    /// zh: 播放（restart 为 true 时从头开始）。
    /// en: Plays the stream (from the start when restart).
    {"BASS_ChannelPlay", channel_play, 0},
    /// args: stream: integer
    /// results: none
    /// zh: 暂停。
    /// en: Pauses the stream.
    {"BASS_ChannelPause", channel_pause, 0},
    /// args: stream: integer
    /// results: none
    /// zh: 停止。
    /// en: Stops the stream.
    {"BASS_ChannelStop", channel_stop, 0},
    /// args: stream: integer
    /// results: boolean
    /// zh: 是否正在播放（暂停或停止为 false）。
    /// en: Whether the stream is playing (false when paused or stopped).
    {"BASS_ChannelIsActive", channel_is_active, 1},
    /// args: volume: number
    /// results: none
    /// zh: 设置总音量（0–1）。
    /// en: Sets the output volume (0–1).
    {"BASS_SetVolume", set_volume, 0},
    /// args: –
    /// results: volume: number
    /// zh: 取总音量。
    /// en: The output volume.
    {"BASS_GetVolume", get_volume, 1},
    /// args: stream: integer, seconds: number
    /// results: none
    /// zh: 跳到第 seconds 秒。
    /// en: Moves the stream to a position in seconds.
    {"BASS_ChannelSetPosition", channel_set_position, 0},
    /// args: stream: integer, type: integer
    /// results: fx: integer
    /// zh: 给声音流加一个效果：0 合唱、1 压缩、2 失真、3 回声、4 镶边、5 漱口、6 I3DL2 混响、7 参量均衡、8 混响；
    ///  失败返回 0。
    /// en: Adds an effect to the stream: 0 chorus, 1 compressor, 2 distortion, 3 echo, 4 flanger, 5 gargle, 6 I3DL2
    ///  reverb, 7 parametric EQ, 8 reverb; 0 on failure.
    {"BASS_ChannelSetFX", channel_set_fx, 1},
    /// args: stream: integer, flags: integer
    /// results: none
    /// zh: 只改变循环标志：flags 含 4（BASS_SAMPLE_LOOP）时循环播放，否则不循环。
    /// en: Changes only the loop flag: looping on when flags holds 4 (BASS_SAMPLE_LOOP), off otherwise.
    {"BASS_ChannelFlags", channel_flags, 0},
    /// args: stream: integer, request: integer
    /// results: table
    /// zh: 取正在播放的采样或频谱数据，表中 256 个数（0x80000001 时 512 个）：0x80000000 为 256 点 FFT（前 128 个有效）
    ///  ，0x80000001 为 512 点 FFT；其余请求按 BASS 的含义（字节数、0x40000000 浮点采样），超出表的部分被截去。
    /// en: The playing sample or spectrum data as a table of 256 numbers (512 for 0x80000001): 0x80000000 a 256-sample
    ///  FFT (first 128 used), 0x80000001 a 512-sample FFT; other requests as BASS defines them (a byte count,
    ///  0x40000000 float samples), cut to the table.
    {"BASS_ChannelGetData", channel_get_data, 1},
    /// args: stream: integer
    /// results: none
    /// zh: 释放声音流。
    /// en: Frees the stream.
    {"BASS_StreamFree", stream_free, 0},
    /// args: stream: integer
    /// results: bytes: integer
    /// zh: 播放位置（16 位解码数据的字节数）；出错返回 -1。
    /// en: The play position in bytes of decoded 16-bit data; -1 on error.
    {"BASS_ChannelGetPosition", channel_get_position, 1},
    /// args: stream: integer
    /// results: bytes: integer
    /// zh: 声音长度（字节）；出错返回 -1。
    /// en: The stream's length in bytes; -1 on error.
    {"BASS_ChannelGetLength", channel_get_length, 1},
    /// args: stream: integer
    /// results: seconds: number
    /// zh: 当前播放位置（秒）。
    /// en: The current play position in seconds.
    {"BASS_ChannelBytes2Seconds", channel_bytes_to_seconds, 1},
    /// args: stream: number, volume: number
    /// results: none
    /// zh: 设置该声音流的音量（0–1）。
    /// en: Sets the stream's volume (0–1).
    {"BASS_ChannelSetAttribute", channel_set_attribute, 0},
};

// Registers the other sound functions, then opens the sound output (the
// default device at 44100 Hz). A second call registers them again; the
// output stays as the first call opened it.
int bass_init(lua_State* L) {
  script::register_family(L, kSoundFunctions);
  std::unique_ptr<sound::SoundSystem>& system = sound::state().system;
  if (!system) system = std::make_unique<sound::SoundSystem>();
  system->init(kDefaultDevice, kOutputRate);
  return 0;
}

const script::ScriptFunction kSoundStartFunctions[] = {
    /// args: –
    /// results: none
    /// zh: 打开声音输出（44100 Hz 立体声），并注册其余声音函数。
    /// en: Opens the sound output (44100 Hz stereo) and registers the other sound functions.
    {"BASS_Init", bass_init, 0},
};

}  // namespace

script::ScriptFunctions sound_functions() { return kSoundFunctions; }
script::ScriptFunctions sound_start_functions() { return kSoundStartFunctions; }

}  // namespace vx::sound
