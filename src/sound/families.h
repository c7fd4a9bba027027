// The script-function families of the sound module, declared under their
// description for docs/script-api.md (each function's description stands
// above its row in the family's table). boot/script_library.cpp registers
// sound_start_functions() at start-up; BASS_Init registers sound_functions()
// when a script calls it.
#pragma once
#include "script/registry.h"

namespace vx::sound {

/// family sound
/// title: 声音 · Sound (registered by BASS_Init)
/// about: Streams decoded as they play (WAV, OGG, FLAC, MP3 and the other
///  formats of libsndfile) through the engine's mixer. They exist only after
///  `BASS_Init()`. 边播放边解码的声音流；调用 `BASS_Init()` 后才存在。
/// example:
///  BASS_Init()
///  local 音乐 = BASS_StreamCreateFile("music.ogg")
///  BASS_ChannelFlags(音乐, 4)                  -- loop
///  BASS_ChannelPlay(音乐, false)
script::ScriptFunctions sound_start_functions();  // BASS_Init alone
script::ScriptFunctions sound_functions();        // the functions BASS_Init registers, in registration order

}  // namespace vx::sound
