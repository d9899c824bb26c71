/*
 * Turns a font name and code page 932 text into positioned glyphs, then blends those glyphs into a
 * bitmap. A name goes through fontconfig to a font file, which FreeType opens once and which then
 * stays in a cache. Layout picks glyph indices and whole-pixel pen positions; Render later loads
 * and draws the same indices from the same face. Faces are shared by layouts of different sizes,
 * so both methods set the pixel size before they use one.
 */
#include "platform/graphics/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/graphics/TBitmap.h"

// The full-width names carry the lists of substitutes, tried in order before the generic default;
// the two ASCII spellings only redirect to them, so a new substitute needs adding in one place.
const char* FontEngine::AliasConfig() {
  return R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>ＭＳ ゴシック</family>
    <prefer>
      <family>IPAGothic</family><family>IPAexGothic</family><family>TakaoGothic</family>
      <family>VL Gothic</family><family>Noto Sans Mono CJK JP</family><family>Noto Sans CJK JP</family>
    </prefer>
    <default><family>monospace</family></default>
  </alias>
  <alias binding="same">
    <family>ＭＳ Ｐゴシック</family>
    <prefer>
      <family>IPAPGothic</family><family>IPAexGothic</family><family>TakaoPGothic</family>
      <family>VL PGothic</family><family>Noto Sans CJK JP</family>
    </prefer>
    <default><family>sans-serif</family></default>
  </alias>
  <alias binding="same"><family>MS Gothic</family><accept><family>ＭＳ ゴシック</family></accept></alias>
  <alias binding="same"><family>MS PGothic</family><accept><family>ＭＳ Ｐゴシック</family></accept></alias>
</fontconfig>
)";
}

struct FontEngine::Impl {
  FcConfig* config = nullptr;
  FT_Library library = nullptr;
  std::map<AnsiString, FT_Face> faces;

  FT_Face FaceFor(const AnsiString& name);
};

namespace {

struct Match {
  std::string file;
  int index = 0;
  std::string family;
};

// Asks fontconfig for the nearest font, which may be of quite another family than the one asked
// for. When nothing matches, the result's file and family stay empty.
Match MatchFamily(FcConfig* config, const std::string& family_utf8) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family_utf8.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  // Both substitutions must come before the match: the first applies the configuration's aliases
  // to the pattern, the second fills in the properties still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  Match found;
  if (match) {
    FcChar8* value = nullptr;
    // The string belongs to the match pattern, so it is copied here, before the pattern is
    // destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) found.file = reinterpret_cast<char*>(value);
    if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch) found.family = reinterpret_cast<char*>(value);
    FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
    FcPatternDestroy(match);
  }
  return found;
}

// Font names arrive as code page 932 bytes; fontconfig speaks UTF-8.
std::string FamilyName(const AnsiString& name) { return AnsiToUtf8(name); }

// Ascent and descent in pixels: the face's typographic ones where it has them.
void VerticalMetrics(FT_Face face, int pixel_size, int* ascent, int* descent) {
  // Faces without scalable outlines can report 0 units, which would make the divisions below
  // divide by zero.
  double up = face->units_per_EM ? face->units_per_EM : 1000;
  double asc = face->ascender, desc = -face->descender;
  // FreeType marks an absent OS/2 table with version 0xFFFF. With 1000 units to the em, an
  // ascender of 880 and a descender of -120, size 16 gives 14.08 and 1.92, rounded to 14 and 2: a
  // cell 16 high.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->version != 0xFFFF && os2->sTypoAscender - os2->sTypoDescender > 0) {
    asc = os2->sTypoAscender;
    desc = -os2->sTypoDescender;
  }
  *ascent = static_cast<int>(std::lround(asc * pixel_size / up));
  *descent = static_cast<int>(std::lround(desc * pixel_size / up));
}

}  // namespace

FT_Face FontEngine::Impl::FaceFor(const AnsiString& name) {
  if (auto it = faces.find(name); it != faces.end()) return it->second;
  FT_Face face = nullptr;
  // The second round is the fallback when the first finds no file or FreeType cannot open it.
  for (const std::string& family : {FamilyName(name), std::string("sans-serif")}) {
    Match m = MatchFamily(config, family);
    if (!m.file.empty() && FT_New_Face(library, m.file.c_str(), m.index, &face) == 0) break;
    face = nullptr;
  }
  // A failure is stored as well, as nullptr, so a name without a usable face is not searched for
  // again.
  faces[name] = face;
  return face;
}

FontEngine& FontEngine::Instance() {
  static FontEngine engine;
  return engine;
}

// The order counts: the aliases are added to a loaded configuration before it becomes the current
// one, and FaceFor needs both the configuration and the library.
FontEngine::FontEngine() : impl_(new Impl) {
  impl_->config = FcInitLoadConfigAndFonts();
  if (!impl_->config) throw std::runtime_error("fontconfig cannot be initialised");
  FcConfigParseAndLoadFromMemory(impl_->config, reinterpret_cast<const FcChar8*>(AliasConfig()), FcTrue);
  // The aliases hold inside this process only; whoever else asks fontconfig
  // here (the window toolkit) sees them too.
  FcConfigSetCurrent(impl_->config);
  if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("FreeType cannot be initialised");
}

std::string FontEngine::FaceFamily(const AnsiString& name) { return MatchFamily(impl_->config, FamilyName(name)).family; }

// With no face the layout comes back with no glyphs and zero width and height, and Render then
// draws nothing.
TextLayout FontEngine::Layout(const AnsiString& font_name, int pixel_size, const AnsiString& text) {
  TextLayout layout;
  layout.pixel_size = std::max(1, pixel_size);
  FT_Face face = impl_->FaceFor(font_name);
  layout.face = face;
  if (!face) return layout;
  FT_Set_Pixel_Sizes(face, 0, layout.pixel_size);
  int descent = 0;
  VerticalMetrics(face, layout.pixel_size, &layout.ascent, &descent);
  layout.height = layout.ascent + descent;
  size_t pos = 0;
  int pen = 0;
  while (pos < text.size()) {
    size_t length = Cp932CharLength(text, pos);
    char32_t cp = Cp932CharToCodePoint(text, pos, length);
    pos += length;
    // A character that does not convert gets glyph 0, the face's missing-glyph shape, as does one
    // the face lacks.
    unsigned index = cp ? FT_Get_Char_Index(face, cp) : 0;
    FT_Fixed advance = 0;  // unhinted, 16.16: read from the metrics, no glyph loaded
    if (FT_Get_Advance(face, index, FT_LOAD_NO_HINTING, &advance) != 0) continue;
    layout.glyphs.push_back({index, pen});
    // Rounding each advance keeps pen positions on whole pixels: 557056 is 8.5 pixels and moves
    // the pen 9. The width is the sum of rounded advances, not a rounded sum.
    pen += static_cast<int>(std::lround(advance / 65536.0));
  }
  layout.width = pen;
  return layout;
}

void FontEngine::Render(TBitmap& bitmap, int x, int y, const TextLayout& layout, TColor color, const TRect& clip) {
  auto face = static_cast<FT_Face>(layout.face);
  if (!face) return;
  // Another Layout may have resized the shared face since this layout was made.
  FT_Set_Pixel_Sizes(face, 0, layout.pixel_size);
  const int rgb[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
  for (const TextLayout::Glyph& g : layout.glyphs) {
    if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    int left = x + g.x + face->glyph->bitmap_left;
    // The bitmap's top is measured upwards from the baseline: y 10, ascent 14 and a bitmap_top of
    // 12 put the first row at 12.
    int top = y + layout.ascent - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row) {
      int py = top + static_cast<int>(row);
      if (py < clip.Top || py >= clip.Bottom) continue;
      // The pitch can be negative, for rows stored bottom up, so the product is computed in a
      // signed type.
      const unsigned char* src = bm.buffer + static_cast<long>(row) * bm.pitch;
      std::uint8_t* line = bitmap.ScanLine(py);
      for (unsigned col = 0; col < bm.width; ++col) {
        int px = left + static_cast<int>(col);
        if (px < clip.Left || px >= clip.Right) continue;
        // One-bit bitmaps hold the leftmost pixel in the highest bit: column 10 is in byte 1,
        // shifted down by 5, and becomes 0 or 255.
        int alpha = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255 : src[col];
        if (alpha == 0) continue;
        std::uint8_t* p = line + px * 3;
        // Adding 127 rounds to nearest instead of down. Colour 0 over 255 at alpha 128 gives (0 +
        // 32385 + 127) / 255, which is 127.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((rgb[c] * alpha + p[c] * (255 - alpha) + 127) / 255);
      }
    }
  }
}
