// RC4 keys of the game formats. They are build settings (see the top-level
// CMakeLists.txt); engine and vxtool must be built with the same values.
#pragma once
#include <string_view>

namespace vx::keys {

inline constexpr std::string_view kLibrary = VX_LIBRARY_KEY;
inline constexpr std::string_view kGame = VX_GAME_KEY;
inline constexpr std::string_view kMarker = VX_MARKER_KEY;
inline constexpr std::string_view kParticle = VX_PARTICLE_KEY;
inline constexpr std::string_view kAnimationPack = VX_ANIMATION_PACK_KEY;

}  // namespace vx::keys
