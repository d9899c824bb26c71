// The font engine in the browser: FreeType, with the faces the page brings
// in parts.
#include "platform/web/BundledFonts.h"

#include <algorithm>
#include <utility>

void BundledFonts::Add(const AnsiString& name, const std::string& family, int part, std::string bytes) {
  Face& face = faces_[name];
  face.family = family;
  face.parts[part] = std::move(bytes);
  Forget(name);  // opened again, with this part, at its next use
}

std::vector<std::pair<AnsiString, int>> BundledFonts::TakeNeeded() { return std::exchange(needed_, {}); }

FreeTypeFonts::FaceFile BundledFonts::Locate(const AnsiString& name) {
  const std::vector<FaceFile> parts = LocateParts(name);
  return parts.empty() ? FaceFile{} : parts.front();
}

std::vector<FreeTypeFonts::FaceFile> BundledFonts::LocateParts(const AnsiString& name) {
  auto it = faces_.find(name);
  if (it == faces_.end()) it = faces_.begin();  // any face rather than none
  std::vector<FaceFile> files;
  if (it == faces_.end()) return files;
  for (const auto& [part, bytes] : it->second.parts) {
    FaceFile file;
    file.family = it->second.family;
    file.bytes = bytes;
    files.push_back(file);
  }
  return files;
}

void BundledFonts::NoGlyph(const AnsiString& name, char32_t character) {
  const int part = FontPartOf(character);
  if (part == 0 || (faces_.count(name) && faces_[name].parts.count(part))) return;
  const std::pair<AnsiString, int> wanted{name, part};
  if (std::find(needed_.begin(), needed_.end(), wanted) == needed_.end()) needed_.push_back(wanted);
}

// As scripts/make-font-parts.py splits the faces: by code page 932's lead
// byte.
int FontPartOf(char32_t character) {
  const AnsiString bytes = CodePointToCp932(character);
  // The lengths are checked first because the lead and trail bytes are read below without a
  // further test.
  if (bytes.empty()) return 0;
  if (bytes.size() == 1) return 1;
  const auto lead = static_cast<unsigned char>(bytes[0]), trail = static_cast<unsigned char>(bytes[1]);
  if (lead >= 0x81 && lead <= 0x84) return 1;
  // Lead byte 0x98 is shared: up to trail 0x72 it belongs to part 2, and the rest falls through to
  // part 3. So 亜, 0x88 0x9F, is in part 2, and 0x98 0x9F is in part 3.
  if ((lead >= 0x88 && lead <= 0x97) || (lead == 0x98 && trail <= 0x72)) return 2;
  if (lead == 0x98 || (lead >= 0x99 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEA)) return 3;
  if (lead == 0x87 || lead == 0xED || lead == 0xEE || (lead >= 0xFA && lead <= 0xFC)) return 4;
  return 0;
}

