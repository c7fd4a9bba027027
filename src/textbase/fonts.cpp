#include "textbase/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <list>
#include <map>
#include <optional>
#include <tuple>

#include "textbase/encoding.h"
#include "textbase/font_libraries.h"
#include "textbase/font_table.h"

namespace vx::textbase {

// A face opened at the font's size, with what must be synthesised because
// the family has no bold or italic face of its own.
struct FaceAtSize {
  FT_Face face = nullptr;
  bool embolden = false;
  bool oblique = false;
};

// FreeType. Faces are opened by path: FreeType maps a font file into memory
// and closes its descriptor, so fonts hold no file descriptor however many
// of them there are. Every font holds the library it was made from, so its
// faces close before FreeType whenever the font is released.
struct FontLibrary {
  FT_Library freetype = nullptr;

  FontLibrary() {
    if (!load_freetype() || FT_Init_FreeType(&freetype) != 0) freetype = nullptr;
  }
  ~FontLibrary() {
    if (freetype) FT_Done_FreeType(freetype);
  }
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
};

struct Font::Faces {
  std::shared_ptr<FontLibrary> library;  // released after the faces
  FaceAtSize primary;
  FaceAtSize fallback;  // Chinese face for characters the primary lacks
  bool antialias = true;

  ~Faces() {
    if (fallback.face) FT_Done_Face(fallback.face);
    if (primary.face) FT_Done_Face(primary.face);
  }
};

namespace {

bool fontconfig_ready() {
  static bool ready = load_fontconfig() && FcInit() == FcTrue;
  return ready;
}

struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;
  bool windows_original = false;  // the Windows font itself, not a stand-in
};

bool same_family(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The installed face of `family` closest to the wanted style; with
// `exact_family` only a face of that very family counts (fontconfig would
// otherwise substitute any face for an unknown name).
std::optional<FaceFile> find_face(const std::string& family, bool bold, bool italic, bool exact_family,
                                  const char* lang = nullptr) {
  if (!fontconfig_ready()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (lang) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;

  std::optional<FaceFile> found;
  FcChar8* name = nullptr;
  bool family_matches = !exact_family;
  std::string matched_family;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    std::string_view n(reinterpret_cast<const char*>(name));
    if (i == 0) matched_family = n;
    if (same_family(n, family)) family_matches = true;
  }
  FcChar8* file = nullptr;
  if (family_matches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FaceFile f;
    f.path = reinterpret_cast<const char*>(file);
    int value = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &value) == FcResultMatch) f.index = value;
    f.family = matched_family;
    found = f;
  }
  FcPatternDestroy(match);
  return found;
}

// The face that serves a Windows family name: the mapped families in order,
// then (for names nobody knows) the Chinese faces, then whatever fontconfig
// offers for Chinese text.
std::optional<FaceFile> resolve_family(std::string_view utf8_family, bool bold, bool italic) {
  for (const std::string& family : font_family_candidates(utf8_family)) {
    if (family.empty()) continue;
    if (auto f = find_face(family, bold, italic, true)) {
      f->windows_original = is_windows_family(family);
      return f;
    }
  }
  for (const std::string& family : cjk_fallback_families()) {
    if (auto f = find_face(family, bold, italic, true)) return f;
  }
  return find_face("sans-serif", bold, italic, false, "zh-cn");
}

std::optional<FaceFile> resolve_fallback(bool bold, bool italic) {
  for (const std::string& family : cjk_fallback_families()) {
    if (auto f = find_face(family, bold, italic, true)) return f;
  }
  return find_face("sans-serif", bold, italic, false, "zh-cn");
}

std::optional<FaceAtSize> open_face(FontLibrary& library, const FaceFile& file, float em_pixels, bool bold,
                                    bool italic) {
  if (!library.freetype) return std::nullopt;
  FaceAtSize f;
  if (FT_New_Face(library.freetype, file.path.c_str(), file.index, &f.face) != 0) return std::nullopt;
  if (!FT_IS_SCALABLE(f.face) ||
      FT_Set_Char_Size(f.face, 0, static_cast<FT_F26Dot6>(std::lround(em_pixels * 64.0f)), 72, 72) != 0) {
    FT_Done_Face(f.face);
    return std::nullopt;
  }
  // fontconfig reports the requested style even for faces it would only
  // synthesise, so the face's own flags decide.
  f.embolden = bold && !(f.face->style_flags & FT_STYLE_FLAG_BOLD);
  f.oblique = italic && !(f.face->style_flags & FT_STYLE_FLAG_ITALIC);
  return f;
}

// Line spacing as Windows computes it for TrueType faces: the larger of the
// Windows cell (win ascent + win descent) and the typographic line
// (ascender - descender + line gap), scaled to the em size.
FontMetrics measure(FT_Face face, float em_pixels) {
  FontMetrics m;
  float scale = em_pixels / static_cast<float>(face->units_per_EM ? face->units_per_EM : 1000);
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  float typographic = static_cast<float>(face->height);
  if (hhea) typographic = static_cast<float>(hhea->Ascender - hhea->Descender + hhea->Line_Gap);
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    float cell = static_cast<float>(os2->usWinAscent + os2->usWinDescent);
    m.line_spacing = std::max(cell, typographic) * scale;
    m.ascent = static_cast<float>(os2->usWinAscent) * scale;
    m.strikeout_position = static_cast<float>(os2->yStrikeoutPosition) * scale;
    m.strikeout_thickness = static_cast<float>(os2->yStrikeoutSize) * scale;
  } else {
    m.line_spacing = typographic * scale;
    m.ascent = static_cast<float>(face->ascender) * scale;
  }
  if (m.strikeout_position <= 0) m.strikeout_position = m.ascent * 0.3f;
  m.underline_position = -static_cast<float>(face->underline_position) * scale;
  m.underline_thickness = static_cast<float>(face->underline_thickness) * scale;
  if (m.underline_position <= 0) m.underline_position = em_pixels / 10.0f;
  float min_thickness = std::max(1.0f, em_pixels / 20.0f);
  if (m.underline_thickness < 1.0f) m.underline_thickness = min_thickness;
  if (m.strikeout_thickness < 1.0f) m.strikeout_thickness = m.underline_thickness;
  return m;
}

bool render_glyph(const FaceAtSize& f, FT_UInt index, bool antialias, Glyph& g) {
  FT_Int32 flags = FT_LOAD_NO_BITMAP | (antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  if (FT_Load_Glyph(f.face, index, flags) != 0 &&
      FT_Load_Glyph(f.face, index, antialias ? FT_LOAD_DEFAULT : FT_LOAD_TARGET_MONO) != 0)
    return false;
  FT_GlyphSlot slot = f.face->glyph;
  // A bold made from a regular face thickens the strokes in place and keeps
  // the regular advance, so a bold line is as long as a regular one and
  // fits the same bitmap (whose width counts bytes, not ink).
  const FT_Pos regular_advance = slot->advance.x;
  if (f.embolden) {
    FT_GlyphSlot_Embolden(slot);
    slot->advance.x = regular_advance;
  }
  if (f.oblique) FT_GlyphSlot_Oblique(slot);
  if (FT_Render_Glyph(slot, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return false;

  const FT_Bitmap& bitmap = slot->bitmap;
  g.width = static_cast<int>(bitmap.width);
  g.height = static_cast<int>(bitmap.rows);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.coverage.assign(static_cast<size_t>(g.width) * g.height, 0);
  for (int row = 0; row < g.height; ++row) {
    const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    uint8_t* dst = g.coverage.data() + static_cast<size_t>(row) * g.width;
    for (int col = 0; col < g.width; ++col) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
      else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        dst[col] = src[col];
    }
  }
  return true;
}

std::shared_ptr<Font> make_font(const std::shared_ptr<FontLibrary>& library, std::string_view gbk_family,
                                float em_pixels, bool bold, bool italic, bool antialias) {
  auto invalid = [] { return std::make_shared<Font>(nullptr, FontMetrics{}, std::string()); };
  const std::string utf8_family = gbk_to_utf8(gbk_family);
  auto file = resolve_family(utf8_family, bold, italic);
  if (!file) return invalid();
  auto primary = open_face(*library, *file, em_pixels, bold, italic);
  if (!primary) return invalid();

  auto faces = std::make_unique<Font::Faces>();
  faces->library = library;
  faces->primary = *primary;
  faces->antialias = antialias;
  if (auto fallback_file = resolve_fallback(bold, italic);
      fallback_file && (fallback_file->path != file->path || fallback_file->index != file->index)) {
    if (auto fallback = open_face(*library, *fallback_file, em_pixels, bold, italic)) faces->fallback = *fallback;
  }
  FontMetrics metrics = measure(faces->primary.face, em_pixels);
  // A stand-in lays text out in the lines of the Windows font it replaces:
  // games size and place things by those lines.
  if (auto windows = windows_font_metrics(utf8_family); windows && !file->windows_original) {
    metrics.line_spacing = windows->line_spacing(em_pixels);
    metrics.ascent = windows->ascent_pixels(em_pixels);
    // The underline stays inside the line, as the Windows font's does.
    const float below_baseline = metrics.line_spacing - metrics.ascent;
    metrics.underline_position =
        std::min(metrics.underline_position, std::max(1.0f, below_baseline - metrics.underline_thickness));
  }
  return std::make_shared<Font>(std::move(faces), metrics, file->family);
}

// The most recently asked-for fonts, newest first, and the library new
// fonts are made from. Older fonts are dropped from the cache and live on
// only as long as some object holds them, so a game that goes through many
// sizes keeps a bounded number of faces and glyph caches.
struct FontCache {
  using Key = std::tuple<std::string, float, bool, bool, bool>;
  using Entry = std::pair<Key, std::shared_ptr<Font>>;
  std::shared_ptr<FontLibrary> library = std::make_shared<FontLibrary>();
  std::list<Entry> recent;
  std::map<Key, std::list<Entry>::iterator> index;
};

// Released only by release_font_cache(), never by the destructors of
// statics: the engine's tear-down at exit runs after those of statics made
// later, and fonts outlive the cache anyway.
FontCache* g_font_cache = nullptr;

}  // namespace

Font::Font(std::unique_ptr<Faces> faces, FontMetrics metrics, std::string family)
    : faces_(std::move(faces)), metrics_(metrics), family_(std::move(family)) {}

Font::~Font() = default;

const Glyph& Font::glyph(char32_t c) {
  auto it = cache_.find(c);
  if (it != cache_.end()) return it->second;
  Glyph& g = cache_[c];
  if (!faces_) return g;
  ++rasterised_;
  const FaceAtSize* face = &faces_->primary;
  FT_UInt index = FT_Get_Char_Index(face->face, c);
  if (index == 0 && faces_->fallback.face) {
    if (FT_UInt other = FT_Get_Char_Index(faces_->fallback.face, c)) {
      face = &faces_->fallback;
      index = other;
    }
  }
  if (!render_glyph(*face, index, faces_->antialias, g)) g = Glyph{};
  return g;
}

std::shared_ptr<Font> open_font(std::string_view gbk_family, float em_pixels, bool bold, bool italic,
                                bool antialias) {
  static const auto unusable = std::make_shared<Font>(nullptr, FontMetrics{}, std::string());
  if (!(em_pixels > 0.0f) || em_pixels > kMaxFontPixels) return unusable;
  if (!g_font_cache) g_font_cache = new FontCache;
  FontCache* cache = g_font_cache;
  FontCache::Key key{std::string(gbk_family), em_pixels, bold, italic, antialias};
  if (auto it = cache->index.find(key); it != cache->index.end()) {
    cache->recent.splice(cache->recent.begin(), cache->recent, it->second);
    return it->second->second;
  }
  auto font = make_font(cache->library, gbk_family, em_pixels, bold, italic, antialias);
  cache->recent.emplace_front(key, font);
  cache->index.emplace(std::move(key), cache->recent.begin());
  if (cache->recent.size() > kCachedFonts) {
    cache->index.erase(cache->recent.back().first);
    cache->recent.pop_back();
  }
  return font;
}

void release_font_lookup() {
  if (fontconfig_loaded()) FcFini();
}

void release_font_cache() {
  delete g_font_cache;
  g_font_cache = nullptr;
}

}  // namespace vx::textbase
