// The picture decoders: a format known by its extension or its first
// bytes, PNG's colour types, interlacing and chunks, WebP with and without
// transparency, and JPEG's EXIF orientation.
#include <gtest/gtest.h>

#include "platform/graphics/formats/ExifOrientation.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/graphics/Resample.h"
#include "platform/sysutils/Exceptions.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TestSupport.h"

namespace {

// Small PNG, WebP and JPEG files are made in memory, decoded with DecodePicture, and compared with
// known pixels or an expected refusal. Lossless pictures must match exactly through PixelsRgb,
// while lossy ones get a tolerance against their source colours. Turned JPEGs are also compared
// exactly, but with an upright decode of the same stream. The format tests decode nothing and look
// at names or leading bytes alone.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;


std::uint32_t Grey(int v) { return v << 16 | v << 8 | v; }

// The message of the EInvalidGraphic that decoding throws, or "loaded".
std::string Refusal(PictureFormat format, const std::string& file) {
  // Only EInvalidGraphic is caught. An oversized picture throws EOutOfResources, which would pass
  // straight through, so that case is checked with EXPECT_THROW instead.
  try {
    DecodePicture(format, file);
  } catch (const EInvalidGraphic& e) {
    return AnsiToUtf8(e.Message());
  }
  return "loaded";
}

}  // namespace

TEST(PictureFormats, ExtensionsCountWithoutRegardToCase) {
  // Only what follows the last dot of the file name counts: the dot in "/a.jpg/jpg" belongs to a
  // directory, and "photo.jpg.txt" ends in another extension.
  struct Case {
    const char* path;
    PictureFormat format;
  } cases[] = {
      {"/a/IMG_0001.JPG", PictureFormat::kJpeg}, {"b.jpeg", PictureFormat::kJpeg}, {"c.JPEG", PictureFormat::kJpeg},
      {"d.BMP", PictureFormat::kBmp},           {"p.png", PictureFormat::kPng},    {"w.WebP", PictureFormat::kWebP},
      {"x.gif", PictureFormat::kUnknown},       {"/a.jpg/jpg", PictureFormat::kUnknown},
      {"photo.jpg.txt", PictureFormat::kUnknown},
  };
  for (const Case& c : cases) EXPECT_EQ(PictureFormatOf(c.path), c.format) << c.path;
}

TEST(PictureFormats, AFileWhoseNameSaysNothingIsKnownByItsFirstBytes) {
  // Samples with zero bytes inside give their length, since a string built from a bare literal
  // would stop at the first zero. RIFF alone does not make a WebP: the WAVE sample shares it and
  // differs only from the ninth byte on. The first two bytes of a JPEG are too few to be known by.
  struct Case {
    std::string bytes;
    PictureFormat format;
  } cases[] = {
      {std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), PictureFormat::kJpeg},
      {std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), PictureFormat::kPng},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), PictureFormat::kWebP},
      {std::string("BM\x36\0\0\0", 6), PictureFormat::kBmp},
      {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), PictureFormat::kUnknown},
      {"\xFF\xD8", PictureFormat::kUnknown},
      {"GIF89a", PictureFormat::kUnknown},
      {"", PictureFormat::kUnknown},
  };
  for (const Case& c : cases) EXPECT_EQ(PictureFormatOfContent(c.bytes), c.format) << c.bytes;
  EXPECT_EQ(PictureFormatOf(std::string("x") + std::string(ExtensionOf(PictureFormat::kWebP))), PictureFormat::kWebP);
}

TEST(PngDecode, EveryColourTypeBecomesRgbWithTransparencyOverWhite) {
  struct Case {
    const char* name;
    // Samples are the packed bytes of the rows: at 2 bits, 0x10 begins 00 01 and 0xB0 begins 10
    // 11, the low four bits being unused. Alpha is blended over white: black at 128 of 255 leaves
    // 255 - 128 = 127, hence Grey(127). The tRNS list has two entries for four colours; the rest
    // count as opaque.
    PngLayout layout;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"RGB", {2, 2, PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}},
       {kRed, kGreen, kBlue, kWhite}},
      {"RGB interlaced", {2, 2, PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, true},
       {kRed, kGreen, kBlue, kWhite}},
      // Opaque red, clear, half-clear black, opaque blue.
      {"RGBA", {2, 2, PNG_COLOR_TYPE_RGBA, 8, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 255, 255}},
       {kRed, kWhite, Grey(127), kBlue}},
      {"grey", {2, 2, PNG_COLOR_TYPE_GRAY, 8, {0, 85, 170, 255}}, {kBlack, Grey(85), Grey(170), kWhite}},
      // 16 bits: black, clear white, mid grey, half-clear black.
      {"grey and alpha, 16 bits",
       {2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0, 0, 255, 255, 255, 255, 0, 0, 0x80, 0x80, 255, 255, 0, 0, 0x80, 0}},
       {kBlack, kWhite, Grey(128), Grey(127)}},
      // 2-bit indices 0 1 / 2 3; entry 1 is clear.
      {"palette with tRNS",
       {2, 2, PNG_COLOR_TYPE_PALETTE, 2, {0x10, 0xB0}, false, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}}, {255, 0}},
       {kRed, kWhite, kBlue, kBlack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = DecodePicture(PictureFormat::kPng, MakePng(c.layout));
    ASSERT_EQ(b->Width(), 2);
    ASSERT_EQ(b->Height(), 2);
    EXPECT_EQ(PixelsRgb(*b), c.expected);
  }
}

TEST(PngDecode, AnInterlacedPictureEqualsItsTwin) {
  // 11 x 9, every pixel its own colour: every pass of seven fills pixels,
  // the last columns and rows of a pass's blocks included.
  PngLayout plain{11, 9, PNG_COLOR_TYPE_RGB, 8};
  std::vector<std::uint32_t> expected;
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) {
      // x * 23 reaches 230 and y * 27 reaches 216, so neither wraps and the pair differs for every
      // pixel; one put in the wrong place cannot match by chance.
      const auto r = std::uint8_t(x * 23), g = std::uint8_t(y * 27), b = std::uint8_t(255 - x * 7 - y * 11);
      plain.samples.insert(plain.samples.end(), {r, g, b});
      expected.push_back(std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b);
    }
  PngLayout interlaced = plain;
  interlaced.interlaced = true;
  EXPECT_EQ(PixelsRgb(*DecodePicture(PictureFormat::kPng, MakePng(plain))), expected);
  EXPECT_EQ(PixelsRgb(*DecodePicture(PictureFormat::kPng, MakePng(interlaced))), expected);
}

TEST(PngDecode, AncillaryChunksThePictureDoesNotNeedAreNeverRead) {
  // Chunks that would stop libpng if it read them (each out of place, ahead
  // of the header) do not stop the load: they are skipped unread.
  const std::string plain = MakePng({2, 1, PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 0, 255}});
  for (const char* type : {"gAMA", "tEXt", "zTXt", "iCCP", "eXIf", "pHYs", "tIME"}) {
    SCOPED_TRACE(type);
    // The PNG signature takes 8 bytes, so the chunk lands between it and the header chunk. The
    // lower-case first letter of each type marks it as ancillary, one a decoder may skip.
    const std::string file = plain.substr(0, 8) + PngChunk(type, std::string(9, 'x')) + plain.substr(8);
    EXPECT_EQ(PixelsRgb(*DecodePicture(PictureFormat::kPng, file)), (std::vector<std::uint32_t>{kRed, kBlue}));
  }
}

TEST(PngDecode, DamagedAndOversizedFilesAreRefused) {
  std::string good = MakePng({2, 2, PNG_COLOR_TYPE_GRAY, 8, {0, 85, 170, 255}});
  // Messages in Japanese only: libpng's own reasons stay out.
  EXPECT_EQ(Refusal(PictureFormat::kPng, "GIF89a"), "PNG イメージが不正です");
  // The closing IEND chunk takes 12 bytes, so losing 20 also cuts into what stands before it.
  EXPECT_EQ(Refusal(PictureFormat::kPng, good.substr(0, good.size() - 20)),
            "PNG イメージが不正です (ファイルが途中で切れています)");
  std::string corrupt = good;
  // The data starts four bytes after the name, so this changes its third byte, just past the
  // two-byte zlib header. The length stays right, and the message must therefore not speak of a
  // cut file.
  corrupt[corrupt.find("IDAT") + 6] ^= 0x55;
  EXPECT_EQ(Refusal(PictureFormat::kPng, corrupt), "PNG イメージが不正です");
  std::string huge = good;
  // 900 million pixels are declared over the data of a 2 x 2 picture, so the refusal comes from
  // the size in the header.
  SetPngSize(huge, 30000, 30000);
  EXPECT_THROW(DecodePicture(PictureFormat::kPng, huge), EOutOfResources);
}

TEST(WebPDecode, LosslessWithTransparencyAndLossyWithout) {
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 255, 0, 255};
  auto lossless = DecodePicture(PictureFormat::kWebP, MakeWebP(2, 2, rgba, true));
  EXPECT_EQ(PixelsRgb(*lossless), (std::vector<std::uint32_t>{kRed, kWhite, kBlue, kGreen}));

  std::vector<std::uint8_t> halves;
  for (int i = 0; i < 32 * 16; ++i) {
    bool left = i % 32 < 16;
    halves.insert(halves.end(), {std::uint8_t(left ? 200 : 20), 40, std::uint8_t(left ? 20 : 200), 255});
  }
  auto lossy = DecodePicture(PictureFormat::kWebP, MakeWebP(32, 16, halves, false));
  ASSERT_EQ(lossy->Width(), 32);
  // Both points lie 12 columns from the colour change at column 16, where lossy coding would smear
  // the halves together.
  TColor left = lossy->Pixel(4, 8), right = lossy->Pixel(28, 8);
  EXPECT_NEAR(GetRValue(left), 200, 12);
  EXPECT_NEAR(GetBValue(left), 20, 12);
  EXPECT_NEAR(GetRValue(right), 20, 12);
  EXPECT_NEAR(GetBValue(right), 200, 12);

  std::string file = MakeWebP(2, 2, rgba, true);
  // The RIFF header takes 12 bytes and the chunk header 8, so the stream starts at byte 20. This
  // holds while the lossless chunk comes first in the file.
  std::string damaged = file;
  damaged[20] = 0x77;  // the lossless stream's signature byte
  EXPECT_EQ(Refusal(PictureFormat::kWebP, damaged), "WebP イメージが不正です");
  EXPECT_EQ(Refusal(PictureFormat::kWebP, file.substr(0, file.size() / 2)),
            "WebP イメージが不正です (ファイルが途中で切れています)");
  EXPECT_EQ(Refusal(PictureFormat::kWebP, MakeAnimatedWebP(2, 2, file)),
            "WebP イメージが不正です (アニメーションには対応していません)");
}

TEST(JpegOrientation, EveryExifOrientationStandsUpright) {
  // Stored 32 x 16: red, green on top; blue, white below.
  std::vector<std::uint8_t> samples;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      std::uint32_t c = y < 8 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kWhite);
      samples.insert(samples.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
    }
  const std::string stored = MakeJpeg(32, 16, 3, JCS_RGB, samples, JpegScans::kOne, 1);
  // The four colours name the corners after turning. Orientation 6 needs a quarter turn clockwise:
  // the stored left side, red above blue, becomes the top, blue then red.
  struct Case {
    int orientation;
    std::uint32_t top_left, top_right, bottom_left, bottom_right;
  } cases[] = {
      {1, kRed, kGreen, kBlue, kWhite},  {2, kGreen, kRed, kWhite, kBlue}, {3, kWhite, kBlue, kGreen, kRed},
      {4, kBlue, kWhite, kRed, kGreen},  {5, kRed, kBlue, kGreen, kWhite}, {6, kBlue, kRed, kWhite, kGreen},
      {7, kWhite, kGreen, kBlue, kRed},  {8, kGreen, kWhite, kRed, kBlue},
  };
  // The four colours have channels of 0 or 255, so a tolerance of 40 absorbs JPEG's error without
  // mistaking one colour for another.
  auto near = [](TColor c, std::uint32_t want) {
    return std::abs(GetRValue(c) - int(want >> 16)) < 40 && std::abs(GetGValue(c) - int(want >> 8 & 0xFF)) < 40 &&
           std::abs(GetBValue(c) - int(want & 0xFF)) < 40;
  };
  for (const Case& c : cases) {
    for (bool big_endian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << (big_endian ? " (MM)" : " (II)"));
      auto b = DecodePicture(PictureFormat::kJpeg, WithExifOrientation(stored, c.orientation, big_endian));
      const bool sideways = c.orientation >= 5;
      ASSERT_EQ(b->Width(), sideways ? 16 : 32);
      ASSERT_EQ(b->Height(), sideways ? 32 : 16);
      const int w = b->Width(), h = b->Height();
      // w - 4 is the mirror of 3, so the points stand equally far in from the edges and clear of
      // the borders between the colours.
      EXPECT_TRUE(near(b->Pixel(3, 3), c.top_left));
      EXPECT_TRUE(near(b->Pixel(w - 4, 3), c.top_right));
      EXPECT_TRUE(near(b->Pixel(3, h - 4), c.bottom_left));
      EXPECT_TRUE(near(b->Pixel(w - 4, h - 4), c.bottom_right));
    }
  }
}

// Pixel for pixel: a picture of more rows than a band and a width that is
// no multiple of the tiles, in colour and in grey, turned by each
// orientation, equals the upright decode turned by the book.
TEST(JpegOrientation, EveryPixelLandsWhereTheOrientationSays) {
  // Neither side is a multiple of 8, so the last blocks are partly filled in both directions: 133
  // is 16 x 8 + 5 and 150 is 18 x 8 + 6.
  constexpr int kW = 133, kH = 150;
  for (int components : {3, 1}) {
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int c = 0; c < components; ++c) samples.push_back(static_cast<std::uint8_t>((x * 7 + y * 3 + c * 50) & 0xFF));
    const std::string stored = MakeJpeg(kW, kH, components, components == 3 ? JCS_RGB : JCS_GRAYSCALE, samples);
    // The reference is a decode, not the samples: JPEG changes the values a little, but the same
    // stream must give the same pixels in each orientation.
    const auto upright = DecodePicture(PictureFormat::kJpeg, stored);
    for (int orientation = 2; orientation <= 8; ++orientation) {
      SCOPED_TRACE(testing::Message() << components << " components, orientation " << orientation);
      const auto turned = DecodePicture(PictureFormat::kJpeg, WithExifOrientation(stored, orientation));
      const bool sideways = orientation >= 5;
      ASSERT_EQ(turned->Width(), sideways ? kH : kW);
      ASSERT_EQ(turned->Height(), sideways ? kW : kH);
      // Mismatches are counted so that a wrong turn gives one failure, not up to 19,950.
      int wrong = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          // Where stored pixel (x, y) stands once the picture is upright.
          int ux = x, uy = y;
          // For orientation 6, stored (0, 0) goes to (149, 0), the top right corner, and (0, 149)
          // to (0, 0). The sizes asserted above keep each target inside the picture.
          switch (orientation) {
            case 2: ux = kW - 1 - x; break;
            case 3: ux = kW - 1 - x, uy = kH - 1 - y; break;
            case 4: uy = kH - 1 - y; break;
            case 5: ux = y, uy = x; break;
            case 6: ux = kH - 1 - y, uy = x; break;
            case 7: ux = kH - 1 - y, uy = kW - 1 - x; break;
            case 8: ux = y, uy = kW - 1 - x; break;
          }
          wrong += turned->Pixel(ux, uy) != upright->Pixel(x, y);
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(JpegOrientation, BlocksThatAreNoValidExifMeanUpright) {
  const std::string valid = WithExifOrientation(MakeJpeg(8, 8, 1, JCS_GRAYSCALE, std::vector<std::uint8_t>(64)), 6);
  const size_t body = valid.find("Exif");
  auto orientation = [](const std::string& block) {
    return ExifOrientation(reinterpret_cast<const std::uint8_t*>(block.data()), block.size());
  };
  // The byte before the body is the low half of the segment's length, which counts its own two
  // bytes, hence the - 2. This holds for segments under 256 bytes. The cast keeps a byte above 127
  // from turning negative.
  const std::string block = valid.substr(body, static_cast<unsigned char>(valid[body - 1]) - 2);
  EXPECT_EQ(orientation(block), 6);
  // Cut anywhere before the end of the orientation entry (the last four
  // bytes close the directory).
  for (size_t cut = 0; cut < block.size() - 4; ++cut) EXPECT_EQ(orientation(block.substr(0, cut)), 1) << cut;
  std::string out_of_range = block;
  // Valid values end at 8. The value field is the last four bytes of its entry and four more close
  // the directory, so it starts 8 from the end.
  out_of_range[out_of_range.size() - 8] = 9;  // the orientation's value
  EXPECT_EQ(orientation(out_of_range), 1);
  EXPECT_EQ(orientation("JFIF\0\0II*\0\x08\0\0\0"), 1);
}
