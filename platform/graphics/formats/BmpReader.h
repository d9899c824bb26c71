#pragma once
// Reads Windows and OS/2 bitmap files into a 24-bit raster of the file's own
// size: OS/2 1.x core headers, OS/2 2.x headers (16 to 64 bytes), and 40-,
// 52-, 56-, 108- and 124-byte info headers;
// 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, RLE8, RLE4 and bit
// fields; bottom-up and top-down rows; colour tables shorter than the depth
// allows (missing entries are black).
//
// Every field is checked before use. Throws EInvalidGraphic
// ("ビットマップイメージが不正です") for an empty file, a missing signature or a
// bad header (OS/2's Huffman and 24-bit run-length coding included), EReadError for a file cut short in its header,
// colour table or pixels, EOutOfResources for a raster larger than the
// program holds or a file and raster beyond the load's memory bound (before
// anything large is allocated).
#include <memory>
#include <string_view>

#include "platform/graphics/TBitmap.h"
#include "platform/graphics/formats/PictureFormat.h"

std::unique_ptr<TBitmap> ReadBmp(std::string_view file);

// The kind, as PictureFormats.h lists it.
extern const PictureFormatEntry kBmpFormat;
