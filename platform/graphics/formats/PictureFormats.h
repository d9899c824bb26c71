#pragma once
// The picture files the program reads, told apart by the file name's
// extension without regard to case: ".jpg" and ".jpeg", ".bmp", ".png",
// ".webp". Each decodes into a 24-bit raster within the load bounds
// (LoadLimits.h).
#include <memory>
#include <string_view>

#include "platform/graphics/TBitmap.h"

enum class PictureFormat { kUnknown, kJpeg, kBmp, kPng, kWebP };

PictureFormat PictureFormatOf(std::string_view path);

// The format a file's first bytes show (JPEG's SOI marker, PNG's signature,
// RIFF with WEBP, a bitmap's "BM"), for files whose name says nothing.
PictureFormat PictureFormatOfContent(std::string_view file);
// The extension the program reads a format by: ".jpg", ".bmp", ".png",
// ".webp"; empty for kUnknown.
std::string_view ExtensionOf(PictureFormat format);

// Decodes a whole file of `format`; throws what that format's reader throws.
std::unique_ptr<TBitmap> DecodePicture(PictureFormat format, std::string_view file);
