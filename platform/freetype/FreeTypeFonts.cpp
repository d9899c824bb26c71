/*
 * Lays text out and paints it with FreeType, where one font name stands for an ordered list of
 * faces. Layout gets those faces from Faces, which opens them on first use and keeps the handles,
 * then turns CP932 text into glyph indices with pen positions. Render draws such a layout through
 * the face pointers stored in it, so a layout must not be drawn once Forget or the destructor has
 * closed its faces. Both set the pixel size themselves, because a face is shared and keeps just
 * the last size given.
 */
#include "platform/freetype/FreeTypeFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/graphics/TBitmap.h"

namespace {

// Ascent and descent in pixels: the face's typographic ones where it has them.
void VerticalMetrics(FT_Face face, int pixel_size, int* ascent, int* descent) {
  // A face may report 0 units per em, which would divide by zero below. With 1000 units, an
  // ascender of 880 at 16 pixels is 14.08, so 14.
  double up = face->units_per_EM ? face->units_per_EM : 1000;
  double asc = face->ascender, desc = -face->descender;
  // Version 0xFFFF is how FreeType marks a missing OS/2 table. The descender is negative below the
  // baseline, so subtracting it adds the two heights.
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->version != 0xFFFF && os2->sTypoAscender - os2->sTypoDescender > 0) {
    asc = os2->sTypoAscender;
    desc = -os2->sTypoDescender;
  }
  *ascent = static_cast<int>(std::lround(asc * pixel_size / up));
  *descent = static_cast<int>(std::lround(desc * pixel_size / up));
}

}  // namespace

FreeTypeFonts::~FreeTypeFonts() {
  // Faces go before the library, since FT_Done_FreeType destroys the faces still open in it and
  // their handles would then dangle.
  for (const auto& [name, faces] : faces_)
    for (void* face : faces) FT_Done_Face(static_cast<FT_Face>(face));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::vector<FreeTypeFonts::FaceFile> FreeTypeFonts::LocateParts(const AnsiString& name) {
  FaceFile file = Locate(name);
  if (file.path.empty() && file.bytes.empty()) return {};
  return {std::move(file)};
}

void FreeTypeFonts::NoGlyph(const AnsiString&, char32_t) {}

void FreeTypeFonts::Forget(const AnsiString& name) {
  auto it = faces_.find(name);
  if (it == faces_.end()) return;
  for (void* face : it->second) FT_Done_Face(static_cast<FT_Face>(face));
  faces_.erase(it);
}

const std::vector<void*>& FreeTypeFonts::Faces(const AnsiString& name) {
  // An empty list is kept too, so a name without a usable face is not searched for again until
  // Forget.
  if (auto it = faces_.find(name); it != faces_.end()) return it->second;
  if (!library_) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType cannot be initialised");
    library_ = library;
  }
  auto library = static_cast<FT_Library>(library_);
  std::vector<void*> faces;
  for (const FaceFile& file : LocateParts(name)) {
    FT_Face face = nullptr;
    // FreeType reads a memory face in place, so the bytes must stay alive until the face is
    // closed.
    const FT_Error error =
        !file.bytes.empty() ? FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(file.bytes.data()),
                                                 static_cast<FT_Long>(file.bytes.size()), file.index, &face)
                            : FT_New_Face(library, file.path.c_str(), file.index, &face);
    if (error == 0) faces.push_back(face);
  }
  return faces_[name] = std::move(faces);
}

TextLayout FreeTypeFonts::Layout(const AnsiString& font_name, int pixel_size, const AnsiString& text) {
  TextLayout layout;
  layout.pixel_size = std::max(1, pixel_size);
  const std::vector<void*>& faces = Faces(font_name);
  if (faces.empty()) return layout;
  auto first = static_cast<FT_Face>(faces.front());
  layout.face = first;
  // Advances are scaled to the face's current size, so each part needs it before the loop; width 0
  // means the same as the height.
  for (void* face : faces) FT_Set_Pixel_Sizes(static_cast<FT_Face>(face), 0, layout.pixel_size);
  int descent = 0;
  VerticalMetrics(first, layout.pixel_size, &layout.ascent, &descent);
  layout.height = layout.ascent + descent;
  size_t pos = 0;
  int pen = 0;
  while (pos < text.size()) {
    size_t length = Cp932CharLength(text, pos);
    char32_t cp = Cp932CharToCodePoint(text, pos, length);
    pos += length;
    // The first part that holds the character; none: the face's .notdef.
    FT_Face face = first;
    unsigned index = 0;
    // Index 0 is FreeType's answer for a character the face lacks, so the search moves on to the
    // next part.
    for (void* part : faces)
      if (const unsigned found = cp ? FT_Get_Char_Index(static_cast<FT_Face>(part), cp) : 0; found != 0) {
        face = static_cast<FT_Face>(part);
        index = found;
        break;
      }
    if (index == 0 && cp != 0) NoGlyph(font_name, cp);
    FT_Fixed advance = 0;  // unhinted, 16.16: read from the metrics, no glyph loaded
    if (FT_Get_Advance(face, index, FT_LOAD_NO_HINTING, &advance) != 0) continue;
    layout.glyphs.push_back({index, pen, face});
    // Rounding each advance keeps glyphs on whole pixels: two advances of 7.5 put the pen at 8,
    // then 16.
    pen += static_cast<int>(std::lround(advance / 65536.0));
  }
  layout.width = pen;
  return layout;
}

void FreeTypeFonts::Render(TBitmap& bitmap, int x, int y, const TextLayout& layout, TColor color, const TRect& clip) {
  if (!layout.face) return;
  const int rgb[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
  FT_Face sized = nullptr;  // the face last set to the layout's size
  for (const TextLayout::Glyph& g : layout.glyphs) {
    auto face = static_cast<FT_Face>(g.face ? g.face : layout.face);
    if (face != sized) {
      FT_Set_Pixel_Sizes(face, 0, layout.pixel_size);
      sized = face;
    }
    if (FT_Load_Glyph(face, g.index, FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    int left = x + g.x + face->glyph->bitmap_left;
    // bitmap_top counts upwards from the baseline while rows count downwards: y 10, ascent 14 and
    // bitmap_top 12 start at row 12.
    int top = y + layout.ascent - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row) {
      int py = top + static_cast<int>(row);
      if (py < clip.Top || py >= clip.Bottom) continue;
      const unsigned char* src = bm.buffer + static_cast<long>(row) * bm.pitch;
      std::uint8_t* line = bitmap.ScanLine(py);
      for (unsigned col = 0; col < bm.width; ++col) {
        int px = left + static_cast<int>(col);
        // Columns and rows are tested against clip alone, so clip must lie within the bitmap.
        if (px < clip.Left || px >= clip.Right) continue;
        // Mono bitmaps pack eight pixels a byte, leftmost in the high bit: column 10 is bit 5 of
        // byte 1.
        int alpha = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255 : src[col];
        if (alpha == 0) continue;
        std::uint8_t* p = line + px * 3;
        // Adding 127 rounds to nearest: 200 over 100 at alpha 127 gives 150, where plain division
        // gives 149.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((rgb[c] * alpha + p[c] * (255 - alpha) + 127) / 255);
      }
    }
  }
}
