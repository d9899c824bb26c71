#pragma once
// The font engine on FreeType: layout from the face's metrics and advances,
// glyphs rendered with anti-aliasing and blended into the bitmap. Where a
// font name's face file lies is left to the platform (Locate).
#include <map>
#include <string>
#include <string_view>

#include "platform/graphics/FontEngine.h"

class FreeTypeFonts : public FontEngine {
 public:
  // A face: its file (or, where there are no files, its bytes), its index
  // in the file, its family name.
  struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;
    std::string_view bytes;
  };

  ~FreeTypeFonts() override;

  std::string FaceFamily(const AnsiString& name) override { return Locate(name).family; }
  TextLayout Layout(const AnsiString& font_name, int pixel_size, const AnsiString& text) override;
  void Render(TBitmap& bitmap, int x, int y, const TextLayout& layout, TColor color, const TRect& clip) override;

 protected:
  // The face file for a font name; no path and no bytes when there is none.
  virtual FaceFile Locate(const AnsiString& name) = 0;

 private:
  void* Face(const AnsiString& name);

  void* library_ = nullptr;
  std::map<AnsiString, void*> faces_;
};
