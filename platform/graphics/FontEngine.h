#pragma once
// Text through fontconfig and FreeType. The Windows font names the program
// uses are mapped, by aliases this program registers for itself, to
// metric-compatible faces: "ＭＳ ゴシック" to IPAGothic, "ＭＳ Ｐゴシック" to
// IPAPGothic, then other Japanese Gothic faces, then the generic families.
#include <string>
#include <vector>

#include "platform/graphics/Types.h"
#include "platform/sysutils/Cp932.h"

class TBitmap;

struct TextLayout {
  struct Glyph {
    unsigned index;  // glyph index in the face; 0 is the missing-glyph box
    int x;           // pen position relative to the start of the text
  };
  int width = 0;   // advance width of the whole text
  int height = 0;  // cell height: ascent plus descent
  int ascent = 0;
  int pixel_size = 0;
  void* face = nullptr;
  std::vector<Glyph> glyphs;
};

class FontEngine {
 public:
  static FontEngine& Instance();

  // The family of the face that a font name resolves to.
  std::string FaceFamily(const AnsiString& name);

  // `pixel_size` is the character height (the em) in pixels.
  TextLayout Layout(const AnsiString& font_name, int pixel_size, const AnsiString& text);

  // Draws the glyphs with their baseline at y + ascent, blended in `color`,
  // touching no pixel outside `clip`.
  void Render(TBitmap& bitmap, int x, int y, const TextLayout& layout, TColor color, const TRect& clip);

  // The fontconfig alias rules, as XML.
  static const char* AliasConfig();

 private:
  FontEngine();
  struct Impl;
  Impl* impl_;
};
