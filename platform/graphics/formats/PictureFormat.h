#pragma once
// What the program knows of one kind of picture file, in one place: its
// names, the first bytes that show it, its decoder. Each decoder's file
// registers its kind (kJpegFormat, ...); PictureFormats.h lists them.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/graphics/TBitmap.h"

class PictureReading;

enum class PictureFormat { kUnknown, kJpeg, kBmp, kPng, kWebP };

struct PictureFormatEntry {
  PictureFormat format;
  // The extensions a file of the kind is read by, in any case; the first is
  // the kind's own.
  std::vector<std::string_view> extensions;
  // Other names cameras and phones give such files, read by their first
  // bytes where a name says nothing (the maker): ".jfif".
  std::vector<std::string_view> other_extensions;
  std::string_view mime_type;
  // Whether a file's first bytes are the kind's.
  bool (*shows)(std::string_view file);
  // Decodes a whole file into `reading` (PictureReading.h); throws what the
  // reader throws.
  void (*read)(std::string_view file, PictureReading& reading);
};
