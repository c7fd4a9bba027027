/*
 * Opens FreeType and fontconfig at run time through LazyLibrary and defines, under each library
 * function's own name, a forwarder that VX_FORWARD builds from a lookup function, the signature
 * and the argument list. Each forwarder gets its symbol by passing its name to freetype_function
 * or fontconfig_function, which ask the matching LazyLibrary. The load functions must have
 * succeeded before any forwarder runs; fonts.cpp checks them first.
 */
#include "textbase/font_libraries.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "libload/lazy_library.h"

namespace vx::textbase {
namespace {

// Named by soname with major version, so the runtime package suffices without the unversioned
// development symlink.
libload::LazyLibrary freetype({"libfreetype.so.6"}, false);
libload::LazyLibrary fontconfig({"libfontconfig.so.1"}, false);

// Each forwarder of the matching library passes its own name here to fetch that symbol from the
// opened library.
void* freetype_function(const char* name) { return freetype.function(name); }
void* fontconfig_function(const char* name) { return fontconfig.function(name); }

}  // namespace

// FontLibrary leaves its FT_Library null and fontconfig_ready stays false when these fail, so no
// forwarder runs against a library that did not open.
bool load_freetype() { return freetype.load(); }
bool load_fontconfig() { return fontconfig.load(); }
// Lets release_font_lookup call FcFini only when fontconfig was opened, since the forwarder would
// otherwise need a library that never loaded.
bool fontconfig_loaded() { return fontconfig.loaded(); }

}  // namespace vx::textbase

// The functions fonts.cpp calls; the compiler checks each against the libraries' headers.
#define VX_FREETYPE_FUNCTION(ret, name, params, args) \
  VX_FORWARD(vx::textbase::freetype_function, ret, name, params, args)
// Each entry repeats the library's signature; with the real headers included, a mismatch clashes
// with their declaration and fails to compile. The args list must name the params in the same
// order.
VX_FREETYPE_FUNCTION(FT_Error, FT_Done_Face, (FT_Face face), (face))
VX_FREETYPE_FUNCTION(FT_Error, FT_Done_FreeType, (FT_Library library), (library))
VX_FREETYPE_FUNCTION(FT_UInt, FT_Get_Char_Index, (FT_Face face, FT_ULong charcode), (face, charcode))
VX_FREETYPE_FUNCTION(void*, FT_Get_Sfnt_Table, (FT_Face face, FT_Sfnt_Tag tag), (face, tag))
VX_FREETYPE_FUNCTION(void, FT_GlyphSlot_Embolden, (FT_GlyphSlot slot), (slot))
VX_FREETYPE_FUNCTION(void, FT_GlyphSlot_Oblique, (FT_GlyphSlot slot), (slot))
VX_FREETYPE_FUNCTION(FT_Error, FT_Init_FreeType, (FT_Library * library), (library))
VX_FREETYPE_FUNCTION(FT_Error, FT_Load_Glyph, (FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags),
                     (face, glyph_index, load_flags))
VX_FREETYPE_FUNCTION(FT_Error, FT_New_Face, (FT_Library library, const char* path, FT_Long index, FT_Face* face),
                     (library, path, index, face))
VX_FREETYPE_FUNCTION(FT_Error, FT_Render_Glyph, (FT_GlyphSlot slot, FT_Render_Mode mode), (slot, mode))
VX_FREETYPE_FUNCTION(FT_Error, FT_Set_Char_Size,
                     (FT_Face face, FT_F26Dot6 width, FT_F26Dot6 height, FT_UInt horizontal_dpi, FT_UInt vertical_dpi),
                     (face, width, height, horizontal_dpi, vertical_dpi))

#define VX_FONTCONFIG_FUNCTION(ret, name, params, args) \
  VX_FORWARD(vx::textbase::fontconfig_function, ret, name, params, args)
VX_FONTCONFIG_FUNCTION(FcBool, FcInit, (void), ())
VX_FONTCONFIG_FUNCTION(void, FcFini, (void), ())
VX_FONTCONFIG_FUNCTION(FcPattern*, FcPatternCreate, (void), ())
VX_FONTCONFIG_FUNCTION(void, FcPatternDestroy, (FcPattern * pattern), (pattern))
VX_FONTCONFIG_FUNCTION(FcBool, FcPatternAddString, (FcPattern * pattern, const char* object, const FcChar8* value),
                       (pattern, object, value))
VX_FONTCONFIG_FUNCTION(FcBool, FcPatternAddInteger, (FcPattern * pattern, const char* object, int value),
                       (pattern, object, value))
VX_FONTCONFIG_FUNCTION(FcBool, FcPatternAddBool, (FcPattern * pattern, const char* object, FcBool value),
                       (pattern, object, value))
VX_FONTCONFIG_FUNCTION(FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern* pattern, FcMatchKind kind),
                       (config, pattern, kind))
VX_FONTCONFIG_FUNCTION(void, FcDefaultSubstitute, (FcPattern * pattern), (pattern))
VX_FONTCONFIG_FUNCTION(FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* pattern, FcResult* result),
                       (config, pattern, result))
VX_FONTCONFIG_FUNCTION(FcResult, FcPatternGetString,
                       (const FcPattern* pattern, const char* object, int n, FcChar8** value), (pattern, object, n, value))
VX_FONTCONFIG_FUNCTION(FcResult, FcPatternGetInteger, (const FcPattern* pattern, const char* object, int n, int* value),
                       (pattern, object, n, value))
