#pragma once
// Text in the Windows font names the program uses ("ＭＳ ゴシック",
// "ＭＳ Ｐゴシック"): laid out, then drawn into a bitmap. One realisation per
// platform, among its services (Env.h): FreeType with faces found by
// fontconfig (Linux) or with the faces the page brings (the browser), GDI
// (Windows).
#include <string>
#include <vector>

#include "platform/graphics/Types.h"
#include "platform/sysutils/Cp932.h"

class TBitmap;

struct TextLayout {
  struct Glyph {
    unsigned index;  // what the engine draws: a glyph index, or a character
    int x;           // pen position relative to the start of the text
    void* face = nullptr;  // the engine's face (the first, for a face in parts) it comes from, where not `face`
  };
  int width = 0;   // advance width of the whole text
  int height = 0;  // cell height: ascent plus descent
  int ascent = 0;
  int pixel_size = 0;
  void* face = nullptr;  // the engine's face (the first, for a face in parts)
  std::vector<Glyph> glyphs;
};

class FontEngine {
 public:
  virtual ~FontEngine() = default;

  // The family of the face that a font name resolves to.
  virtual std::string FaceFamily(const AnsiString& name) = 0;

  // `pixel_size` is the character height (the em) in pixels. The cell is
  // the face's typographic ascent plus descent, as the Windows faces that
  // the names stand for have it.
  virtual TextLayout Layout(const AnsiString& font_name, int pixel_size, const AnsiString& text) = 0;

  // Draws the glyphs with their baseline at y + ascent, blended in `color`,
  // touching no pixel outside `clip`.
  virtual void Render(TBitmap& bitmap, int x, int y, const TextLayout& layout, TColor color, const TRect& clip) = 0;
};
