#pragma once
// The faces the page brings for the font names the program uses, in the
// browser, where there is no font configuration: IPAGothic for
// "ＭＳ ゴシック", IPAPGothic for "ＭＳ Ｐゴシック", as on Linux. Each face comes
// in parts (scripts/make-font-parts.py), so that the first text typed
// fetches a few megabytes: part 1 holds the single-byte characters and code
// page 932's symbols and kana, part 2 the JIS level 1 kanji, part 3 the
// level 2 kanji, part 4 the NEC and IBM extensions. A text that needs a part
// not yet here is drawn without those characters, and the part is asked for
// (TakeNeeded); drawn again once it has come, it is as the whole face draws
// it.
#include <string>
#include <utility>
#include <vector>

#include <map>

#include "platform/freetype/FreeTypeFonts.h"
#include "platform/sysutils/Cp932.h"

// The part of the stamp's faces that holds `character`; 0 for none (a
// character code page 932 cannot hold).
int FontPartOf(char32_t character);

class BundledFonts final : public FreeTypeFonts {
 public:
  // Adds part `part` (a TrueType file) of the face of the font `name`.
  void Add(const AnsiString& name, const std::string& family, int part, std::string bytes);
  // The parts texts laid out since the last call needed and did not have,
  // by font name.
  std::vector<std::pair<AnsiString, int>> TakeNeeded();

 protected:
  FaceFile Locate(const AnsiString& name) override;
  std::vector<FaceFile> LocateParts(const AnsiString& name) override;
  void NoGlyph(const AnsiString& name, char32_t character) override;

 private:
  struct Face {
    std::string family;
    std::map<int, std::string> parts;
  };
  std::map<AnsiString, Face> faces_;
  std::vector<std::pair<AnsiString, int>> needed_;
};
