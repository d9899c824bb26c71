// The JPEG decoder: every colour layout keeps its colours, damage raises the
// library's error code, and absurd sizes, scans and memory are refused
// before decoding.
#include <gtest/gtest.h>
#include <jerror.h>

#include "platform/graphics/formats/JpegDecoder.h"
#include "platform/sysutils/Exceptions.h"
#include "tests/support/HostileFiles.h"

namespace {

void ExpectColour(const TBitmap& b, int x, int y, int r, int g, int bl, int tolerance = 12) {
  TColor c = b.Pixel(x, y);
  EXPECT_NEAR(GetRValue(c), r, tolerance) << x << "," << y;
  EXPECT_NEAR(GetGValue(c), g, tolerance) << x << "," << y;
  EXPECT_NEAR(GetBValue(c), bl, tolerance) << x << "," << y;
}

int ErrorCode(const std::string& stream) {
  try {
    DecodeJpeg(stream);
  } catch (const EJPEG& e) {
    EXPECT_EQ(AnsiToUtf8(e.Message()), "JPEG エラー #" + std::to_string(e.Code()));
    return e.Code();
  }
  return 0;
}

}  // namespace

TEST(JpegLoad, ColourGreyscaleProgressiveNonInterleavedAndCmykFilesKeepTheirColours) {
  auto colour = DecodeJpeg(MakeJpeg(32, 16, 3, JCS_RGB, TwoHalves(32, 16, {255, 0, 0}, {0, 0, 255})));
  ASSERT_EQ(colour->Width(), 32);
  ASSERT_EQ(colour->Height(), 16);
  ExpectColour(*colour, 4, 8, 255, 0, 0);
  ExpectColour(*colour, 28, 8, 0, 0, 255);

  auto grey = DecodeJpeg(MakeJpeg(32, 16, 1, JCS_GRAYSCALE, TwoHalves(32, 16, {40}, {200})));
  ExpectColour(*grey, 4, 8, 40, 40, 40, 4);
  ExpectColour(*grey, 28, 8, 200, 200, 200, 4);

  auto progressive =
      DecodeJpeg(MakeJpeg(32, 16, 3, JCS_RGB, TwoHalves(32, 16, {0, 200, 0}, {250, 250, 0}), JpegScans::kProgressive));
  ExpectColour(*progressive, 4, 8, 0, 200, 0);
  ExpectColour(*progressive, 28, 8, 250, 250, 0);

  auto per_component =
      DecodeJpeg(MakeJpeg(32, 16, 3, JCS_RGB, TwoHalves(32, 16, {0, 200, 0}, {250, 250, 0}), JpegScans::kPerComponent));
  ExpectColour(*per_component, 4, 8, 0, 200, 0);
  ExpectColour(*per_component, 28, 8, 250, 250, 0);

  // Inverted CMYK with an Adobe marker, as Adobe writers store it: red, blue.
  auto cmyk = DecodeJpeg(MakeJpeg(32, 16, 4, JCS_CMYK, TwoHalves(32, 16, {255, 0, 0, 255}, {0, 0, 255, 255})));
  ExpectColour(*cmyk, 4, 8, 255, 0, 0);
  ExpectColour(*cmyk, 28, 8, 0, 0, 255);
}

TEST(JpegLoad, DamagedFilesRaiseTheLibrarysErrorCode) {
  std::string good = MakeJpeg(16, 16, 3, JCS_RGB, TwoHalves(16, 16, {1, 2, 3}, {4, 5, 6}));
  EXPECT_EQ(ErrorCode(""), JERR_INPUT_EMPTY);
  EXPECT_EQ(ErrorCode("GIF89a not a jpeg"), JERR_NO_SOI);
  EXPECT_EQ(ErrorCode(good.substr(0, 2)), JERR_NO_IMAGE);
  EXPECT_EQ(ErrorCode(MakeJpeg(8, 8, 2, JCS_UNKNOWN, std::vector<std::uint8_t>(128, 7))), JERR_CONVERSION_NOTIMPL);
  std::string bad_table = good;
  bad_table[good.find("\xFF\xDB") + 4] = '\x0F';  // quantisation table number 15
  EXPECT_EQ(ErrorCode(bad_table), JERR_DQT_INDEX);
  // Data cut in the middle of the scan is a warning: the picture still loads.
  std::vector<std::uint8_t> noise(64 * 64 * 3);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 7919 % 251);
  std::string busy = MakeJpeg(64, 64, 3, JCS_RGB, noise);
  size_t scan = busy.find("\xFF\xDA");
  EXPECT_EQ(DecodeJpeg(busy.substr(0, scan + (busy.size() - scan) / 2))->Width(), 64);
}

TEST(JpegLoad, AbsurdDeclaredSizeIsRefusedBeforeDecoding) {
  std::string stream = MakeJpeg(16, 16, 3, JCS_RGB, TwoHalves(16, 16, {1, 2, 3}, {4, 5, 6}));
  size_t sof = stream.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  stream[sof + 5] = stream[sof + 7] = '\x4E';  // 20000 x 20000: 0x4E20
  stream[sof + 6] = stream[sof + 8] = '\x20';
  EXPECT_THROW(DecodeJpeg(stream), EOutOfResources);
}

TEST(JpegLoad, ScansBeyondTheLimitAreRefusedAsAJpegError) {
  EXPECT_EQ(DecodeJpeg(ScanBomb(64, 64, kMaxJpegScans))->Width(), 64);
  try {
    DecodeJpeg(ScanBomb(64, 64, kMaxJpegScans + 1));
    ADD_FAILURE() << "loaded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(AnsiToUtf8(e.Message()), "JPEG エラー: スキャンが 100 を超えています");
  }
}

TEST(JpegLoad, AFileWhoseDecodingNeedsMoreThanAGibibyteIsRefusedBeforeDecoding) {
  // 12247 x 12247 is within the pixel limit, but a 4:4:4 file of several
  // scans, progressive or one component per scan, is read whole first: 900
  // MB of coefficients beside the 450 MB raster.
  for (JpegScans scans : {JpegScans::kProgressive, JpegScans::kPerComponent}) {
    try {
      DecodeJpeg(ScansClaiming(12247, 12247, 1, scans));
      ADD_FAILURE() << "loaded";
    } catch (const EOutOfResources& e) {
      EXPECT_EQ(AnsiToUtf8(e.Message()),
                "画像が大きすぎます (12247 x 12247 ピクセル、読み込みに 1296 MB のメモリが必要で、上限は 960 MB)");
    }
  }
}
