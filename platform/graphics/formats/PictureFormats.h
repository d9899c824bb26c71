#pragma once
// The picture files the program reads, each kind registered once by its
// decoder (PictureFormat.h): JPEG (".jpg", ".jpeg"), bitmaps (".bmp"), PNG
// (".png"), WebP (".webp"). Told apart by the file name's extension without
// regard to case, or where a name says nothing by the first bytes. Each
// decodes into a 24-bit raster within the load bounds (LoadLimits.h).
// Everything that names the kinds reads them from here: the loads, the
// open dialog's filter, the programs' help, the maker's file chooser.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/PictureWanted.h"
#include "platform/graphics/formats/PictureFormat.h"

// Every kind, in the order the program lists them.
const std::vector<const PictureFormatEntry*>& PictureFormatTable();

PictureFormat PictureFormatOf(std::string_view path);

// The format a file's first bytes show (JPEG's SOI marker, PNG's signature,
// RIFF with WEBP, a bitmap's "BM"), for files whose name says nothing.
PictureFormat PictureFormatOfContent(std::string_view file);
// The extension the program reads a format by: ".jpg", ".bmp", ".png",
// ".webp"; empty for kUnknown.
std::string_view ExtensionOf(PictureFormat format);

// Decodes a whole file of `format`; throws what that format's reader throws.
std::unique_ptr<TBitmap> DecodePicture(PictureFormat format, std::string_view file);
// The same, making what `wanted` asks for in the one pass.
DecodedPicture DecodePicture(PictureFormat format, std::string_view file, const PictureWanted& wanted);

// Every extension read, as a dialog's filter pattern ("*.jpg;*.jpeg;...")
// and in words (".jpg, .jpeg, .bmp, .png or .webp").
std::string PictureExtensionPattern();
std::string PictureExtensionWords();
// What a browser's file chooser offers: pictures, and every name read.
std::string PictureAcceptList();
