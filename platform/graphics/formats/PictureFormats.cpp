/*
 * Answers questions about picture kinds by walking one table of entries, so a kind added there
 * reaches the lookups, the decoding and the user-facing lists together. A caller gets a
 * PictureFormat from a name or from the first bytes, then passes it to DecodePicture, which finds
 * the entry again and runs its reader. The table is built on first use and not changed here
 * afterwards.
 */
#include "platform/graphics/formats/PictureFormats.h"

#include "platform/graphics/formats/BmpReader.h"
#include "platform/graphics/formats/JpegDecoder.h"
#include "platform/graphics/formats/PngDecoder.h"
#include "platform/graphics/formats/WebPDecoder.h"
#include "platform/graphics/PictureReading.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/PathPieces.h"

const std::vector<const PictureFormatEntry*>& PictureFormatTable() {
  static const std::vector<const PictureFormatEntry*> table = {&kJpegFormat, &kBmpFormat, &kPngFormat, &kWebPFormat};
  return table;
}

namespace {

const PictureFormatEntry* EntryOf(PictureFormat format) {
  for (const PictureFormatEntry* entry : PictureFormatTable())
    if (entry->format == format) return entry;
  return nullptr;
}

}  // namespace

// Only A to Z are folded, whatever the locale: "a.PNG" gives ".png", which matches with its dot. A
// name found only in other_extensions comes out as kUnknown.
PictureFormat PictureFormatOf(std::string_view path) {
  std::string extension = ExtractFileExt(path);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const PictureFormatEntry* entry : PictureFormatTable())
    for (std::string_view known : entry->extensions)
      if (extension == known) return entry->format;
  return PictureFormat::kUnknown;
}

PictureFormat PictureFormatOfContent(std::string_view file) {
  // The first entry that claims the bytes wins, so table order would settle an overlap.
  for (const PictureFormatEntry* entry : PictureFormatTable())
    if (entry->shows(file)) return entry->format;
  return PictureFormat::kUnknown;
}

std::string_view ExtensionOf(PictureFormat format) {
  const PictureFormatEntry* entry = EntryOf(format);
  // front() requires every entry to list at least one extension.
  return entry ? entry->extensions.front() : std::string_view();
}

DecodedPicture DecodePicture(PictureFormat format, std::string_view file, const PictureWanted& wanted) {
  const PictureFormatEntry* entry = EntryOf(format);
  // kUnknown has no entry, so it ends here before any reader runs.
  if (!entry) throw EInvalidGraphic(Ansi("未知の画像形式です"));
  PictureReading reading(wanted);
  entry->read(file, reading);
  return reading.Take();
}

std::unique_ptr<TBitmap> DecodePicture(PictureFormat format, std::string_view file) {
  return DecodePicture(format, file, PictureWanted{}).whole;
}

std::string PictureExtensionPattern() {
  std::string pattern;
  for (const PictureFormatEntry* entry : PictureFormatTable())
    for (std::string_view extension : entry->extensions) pattern += (pattern.empty() ? "*" : ";*") + std::string(extension);
  return pattern;
}

std::string PictureExtensionWords() {
  std::vector<std::string_view> all;
  for (const PictureFormatEntry* entry : PictureFormatTable())
    all.insert(all.end(), entry->extensions.begin(), entry->extensions.end());
  std::string words;
  // The i == 0 test comes first, so a lone extension gets no " or "; with five, i = 4 gets it and
  // 1 to 3 get commas.
  for (size_t i = 0; i < all.size(); ++i)
    words += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + std::string(all[i]);
  return words;
}

std::string PictureAcceptList() {
  std::string accept = "image/*";
  for (const PictureFormatEntry* entry : PictureFormatTable()) {
    for (std::string_view extension : entry->extensions) accept += "," + std::string(extension);
    for (std::string_view extension : entry->other_extensions) accept += "," + std::string(extension);
  }
  return accept;
}
