#pragma once
// The font engine on FreeType: layout from the face's metrics and advances,
// glyphs rendered with anti-aliasing and blended into the bitmap. Where a
// font name's face file lies is left to the platform (Locate). A face may
// come in parts, files of the same face holding some of its characters
// each (LocateParts): a character is drawn from the first part that holds
// it, as the whole face would draw it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
  // The parts of the face for a font name, in the order they are searched;
  // by default the one file Locate gives.
  virtual std::vector<FaceFile> LocateParts(const AnsiString& name);
  // A character that no part of the font's face holds was laid out.
  virtual void NoGlyph(const AnsiString& name, char32_t character);
  // The font's faces are opened again at its next use (its parts changed).
  void Forget(const AnsiString& name);

 private:
  const std::vector<void*>& Faces(const AnsiString& name);

  void* library_ = nullptr;
  std::map<AnsiString, std::vector<void*>> faces_;
};
