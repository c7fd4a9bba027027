# The libraries a player's desktop does not carry are linked statically, so
# a packaged game runs with only the desktop's own libraries (libc and zlib
# linked; SDL2, GL, X11, fontconfig and FreeType opened when first needed).
# Debian ships static archives of libjpeg-turbo, giflib, Vorbis, Ogg, FLAC and Opus;
# kissfft, libspng, libsndfile and its MP3 libraries are built from Debian's
# source packages (scripts/build-static-libs.sh), once per build tree, at
# configure time.
# The sanitizer and fuzzing trees take the main tree's archives (presets), so
# the libraries are built once per checkout rather than once per tree.
set(VX_STATIC_DIR ${CMAKE_BINARY_DIR}/static-libs CACHE PATH
  "where the statically linked libraries are built (headers, .a archives)")
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-static-libs.sh ${VX_STATIC_DIR}
  RESULT_VARIABLE static_result
  ERROR_VARIABLE static_error)
if(NOT static_result EQUAL 0)
  string(STRIP "${static_error}" static_error)
  message(FATAL_ERROR "${static_error}")
endif()

# vx_static_library(NAME ARCHIVE PACKAGE [DEPENDS targets or libraries...]
#                   [INCLUDE dirs...] [DEFINES definitions...]): an imported
# target vx::NAME for the archive, found where it was built or in the
# system's library folders; PACKAGE names where it comes from for the error.
function(vx_static_library name archive package)
  cmake_parse_arguments(ARG "" "" "DEPENDS;INCLUDE;DEFINES" ${ARGN})
  find_library(VX_STATIC_${name} NAMES ${archive} PATHS ${VX_STATIC_DIR}/lib NO_CACHE)
  if(NOT VX_STATIC_${name})
    message(FATAL_ERROR "${archive} not found (Debian: ${package})")
  endif()
  add_library(vx::${name} STATIC IMPORTED)
  set_target_properties(vx::${name} PROPERTIES
    IMPORTED_LOCATION ${VX_STATIC_${name}}
    INTERFACE_LINK_LIBRARIES "${ARG_DEPENDS}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDE}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

set(VX_STATIC_INCLUDE ${VX_STATIC_DIR}/include)
vx_static_library(ogg libogg.a libogg-dev)
vx_static_library(vorbis libvorbis.a libvorbis-dev DEPENDS vx::ogg m)
vx_static_library(vorbisenc libvorbisenc.a libvorbis-dev DEPENDS vx::vorbis)
vx_static_library(vorbisfile libvorbisfile.a libvorbis-dev DEPENDS vx::vorbis)
vx_static_library(flac libFLAC.a libflac-dev DEPENDS vx::ogg m)
vx_static_library(opus libopus.a libopus-dev DEPENDS m)
vx_static_library(mpg123 libmpg123.a "source package mpg123" DEPENDS m)
vx_static_library(mp3lame libmp3lame.a "source package lame" DEPENDS m)
vx_static_library(sndfile libsndfile.a "source package libsndfile"
  DEPENDS vx::flac vx::vorbisenc vx::opus vx::mpg123 vx::mp3lame m INCLUDE ${VX_STATIC_INCLUDE})
vx_static_library(spng libspng.a "source package libspng" DEPENDS ZLIB::ZLIB m INCLUDE ${VX_STATIC_INCLUDE})
vx_static_library(kissfft libkissfft-float.a "source package kissfft"
  DEPENDS m INCLUDE ${VX_STATIC_INCLUDE}/kissfft DEFINES kiss_fft_scalar=float)
vx_static_library(turbojpeg libturbojpeg.a libturbojpeg0-dev)
vx_static_library(gif libgif.a libgif-dev)
