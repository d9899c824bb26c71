// Writes seed files for the fuzzers into five folders: bitmaps of every kind
// the reader knows; JPEG files (colour, greyscale, progressive, a scan per
// component, CMYK, turned by Exif); PNG files of every colour type, one
// interlaced; WebP files, lossy and lossless with transparency; Exif
// blocks, little- and big-endian.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/PictureFiles.h"

namespace {

// Binary mode matters on Windows, where text mode would write each 0x0A byte as CR LF and spoil
// the picture data.
void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own name is argv[0], so six arguments mean five folders, in the order bmp, jpeg,
  // png, webp, exif.
  if (argc != 6) return 2;
  std::filesystem::path bmp = argv[1], jpeg = argv[2], png = argv[3], webp = argv[4], exif = argv[5];
  // The folders must exist before the first Write, as an ofstream makes none. Folders already
  // there are accepted, and a failure throws.
  for (const auto& folder : {bmp, jpeg, png, webp, exif}) std::filesystem::create_directories(folder);
  const std::vector<std::uint32_t> palette = {0, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFF00};
  Write(bmp / "1bit.bmp", MakeBmp({40, 3, 2, 1, 0, {0, 0xFFFFFF}, {}, Hex("60000000 A0000000")}));
  Write(bmp / "4bit.bmp", MakeBmp({40, 3, 2, 4, 0, palette, {}, Hex("40500000 12300000")}));
  Write(bmp / "8bit.bmp", MakeBmp({40, 3, 2, 8, 0, palette, {}, Hex("04000500 01020300")}));
  // A negative height means rows stored top down. Three pixels of 3 bytes take 9, so each row is
  // padded to 12, a multiple of 4 as the format asks.
  Write(bmp / "24bit.bmp", MakeBmp({40, 3, -2, 24, 0, {}, {}, Hex("0000FF 00FF00 FF0000 000000 FFFFFF 000000 00FFFF 000000")}));
  // Compression 3 means the channel masks are given: here 5 bits of red, 6 of green and 5 of blue.
  Write(bmp / "16bit.bmp", MakeBmp({40, 3, 2, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, Hex("FFFF 0000 E0FF 0000 00F8 E007 1F00 0000")}));
  Write(bmp / "v4.bmp", MakeBmp({108, 3, 2, 32, 3, {}, {0xFF, 0xFF00, 0xFF0000}, Hex("FFFFFF00 00000000 FFFF0000 FF000000 00FF0000 0000FF00")}));
  Write(bmp / "os2.bmp", MakeBmp({12, 2, 1, 1, 0, {0, 0xFFFFFF}, {}, Hex("80000000")}));
  // Compression 1 is run-length coding for 8-bit pixels; compression 2, below, is the one for
  // 4-bit pixels.
  Write(bmp / "rle8.bmp", MakeBmp({40, 3, 2, 8, 1, palette, {}, Hex("0104 00020100 0105 0000 0003 010203 00 0000 0001")}));
  Write(bmp / "rle4.bmp", MakeBmp({40, 3, 2, 4, 2, palette, {}, Hex("0003 4050 0000 0312 0130 0000 0001")}));
  std::vector<std::uint8_t> rgb(16 * 16 * 3), grey(16 * 16), cmyk(16 * 16 * 4);
  // The cast keeps the low 8 bits, so values wrap: i = 9 gives 279, stored as 23. The bytes vary
  // without any random source, so every run makes the same input.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 31);
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i);
  for (size_t i = 0; i < cmyk.size(); ++i) cmyk[i] = static_cast<std::uint8_t>(i * 13);
  Write(jpeg / "rgb.jpg", MakeJpeg(16, 16, 3, JCS_RGB, rgb));
  Write(jpeg / "progressive.jpg", MakeJpeg(16, 16, 3, JCS_RGB, rgb, JpegScans::kProgressive));
  Write(jpeg / "per-component.jpg", MakeJpeg(16, 16, 3, JCS_RGB, rgb, JpegScans::kPerComponent));
  Write(jpeg / "grey.jpg", MakeJpeg(16, 16, 1, JCS_GRAYSCALE, grey));
  Write(jpeg / "cmyk.jpg", MakeJpeg(16, 16, 4, JCS_CMYK, cmyk));
  // Orientation 6 in a big-endian block, inside a whole JPEG; the loop below makes bare blocks in
  // both byte orders.
  Write(jpeg / "turned.jpg", WithExifOrientation(MakeJpeg(16, 16, 3, JCS_RGB, rgb), 6, true));
  for (bool big_endian : {false, true}) {  // the APP1 body: after the marker and its length
    const std::string turned = WithExifOrientation(std::string("\xFF\xD8", 2), 8, big_endian);
    // Six bytes go: the two of the JPEG start passed in above, two of marker and two of length.
    // What is left has the form the Exif fuzzer hands straight to ExifOrientation.
    Write(exif / (big_endian ? "big-endian.exif" : "little-endian.exif"), turned.substr(6));
  }
  std::vector<std::uint8_t> rgba(16 * 16 * 4);
  // Every fourth byte is alpha and varies like the rest: the first pixel's is 3 * 29 = 87.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 29);
  Write(png / "rgb.png", MakePng({16, 16, PNG_COLOR_TYPE_RGB, 8, rgb}));
  Write(png / "rgba-interlaced.png", MakePng({16, 16, PNG_COLOR_TYPE_RGBA, 8, rgba, true}));
  // 8 x 8 pixels of 16 bits need 64 * 2 = 128 bytes, hence half of the 256 grey ones.
  Write(png / "grey16.png", MakePng({8, 8, PNG_COLOR_TYPE_GRAY, 16, std::vector<std::uint8_t>(grey.begin(), grey.begin() + 128)}));
  // At 2 bits a pixel, a row of four fits one byte, so two bytes make both rows, and an index can
  // reach each of the four colours.
  Write(png / "palette.png", MakePng({4, 2, PNG_COLOR_TYPE_PALETTE, 2, {0x1B, 0xE4}, false,
                                      {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}}, {255, 0}}));
  Write(webp / "lossy.webp", MakeWebP(16, 16, rgba, false));
  Write(webp / "lossless.webp", MakeWebP(16, 16, rgba, true));
  return 0;
}
