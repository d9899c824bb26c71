/*
 * Links a picture file to its decoder through a PictureFormat value, found either from the file's
 * name or from its first bytes. The two tests are independent and may disagree, so the caller
 * decides which one counts. DecodePicture does not compare the format it is given with the
 * content; it hands the bytes straight to that format's reader.
 */
#include "platform/graphics/formats/PictureFormats.h"

#include <string>

#include "platform/graphics/formats/BmpReader.h"
#include "platform/graphics/formats/JpegDecoder.h"
#include "platform/graphics/formats/PngDecoder.h"
#include "platform/graphics/formats/WebPDecoder.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/PathPieces.h"

PictureFormat PictureFormatOf(std::string_view path) {
  std::string extension = ExtractFileExt(path);
  // Folds ASCII letters only, whatever the locale: ".JPG" becomes ".jpg".
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (extension == ".jpg" || extension == ".jpeg") return PictureFormat::kJpeg;
  if (extension == ".bmp") return PictureFormat::kBmp;
  if (extension == ".png") return PictureFormat::kPng;
  if (extension == ".webp") return PictureFormat::kWebP;
  return PictureFormat::kUnknown;
}

PictureFormat PictureFormatOfContent(std::string_view file) {
  if (file.starts_with("\xFF\xD8\xFF")) return PictureFormat::kJpeg;
  if (file.starts_with("\x89PNG\r\n\x1A\n")) return PictureFormat::kPng;
  // Bytes 4 to 7 hold the RIFF size and are not compared. The length test comes first because
  // substr(8, 4) throws on a file shorter than 8 bytes.
  if (file.size() >= 12 && file.starts_with("RIFF") && file.substr(8, 4) == "WEBP") return PictureFormat::kWebP;
  if (file.starts_with("BM")) return PictureFormat::kBmp;
  return PictureFormat::kUnknown;
}

std::string_view ExtensionOf(PictureFormat format) {
  switch (format) {
    case PictureFormat::kJpeg: return ".jpg";
    case PictureFormat::kBmp: return ".bmp";
    case PictureFormat::kPng: return ".png";
    case PictureFormat::kWebP: return ".webp";
    case PictureFormat::kUnknown: break;
  }
  // Reached for kUnknown; the view is empty, so callers can test it with empty().
  return {};
}

std::unique_ptr<TBitmap> DecodePicture(PictureFormat format, std::string_view file) {
  switch (format) {
    case PictureFormat::kJpeg: return DecodeJpeg(file);
    case PictureFormat::kBmp: return ReadBmp(file);
    case PictureFormat::kPng: return DecodePng(file);
    case PictureFormat::kWebP: return DecodeWebP(file);
    case PictureFormat::kUnknown: break;
  }
  // The switch has no default, so a value outside the enumeration ends here too, just as kUnknown
  // does.
  throw EInvalidGraphic(Ansi("未知の画像形式です"));
}
