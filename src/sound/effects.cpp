/*
 * Maps an effect type number to its factory and passes a default-built parameter struct, so the
 * type's standard defaults apply at the mixer's rate. Unknown types give null, which set_fx turns
 * into a 0 handle.
 */
#include "sound/effects.h"

#include "sound/sound_values.h"

namespace vx::sound {

std::unique_ptr<Effect> make_effect(int type, int rate) {
  switch (type) {
    case kFxChorus: return make_chorus({}, rate);
    case kFxCompressor: return make_compressor({}, rate);
    case kFxDistortion: return make_distortion({}, rate);
    case kFxEcho: return make_echo({}, rate);
    case kFxFlanger: return make_flanger({}, rate);
    case kFxGargle: return make_gargle({}, rate);
    case kFxI3dl2Reverb: return make_i3dl2_reverb({}, rate);
    case kFxParamEq: return make_param_eq({}, rate);
    case kFxReverb: return make_reverb({}, rate);
    default: return nullptr;
  }
}

}  // namespace vx::sound
