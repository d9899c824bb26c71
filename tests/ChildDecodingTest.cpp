// Pictures decoded in a child process: the raster comes back whole through
// shared memory, the reader's refusals come back as they are, and the
// child's own hard limits on CPU time and memory hold when the readers'
// estimates let a file through.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/graphics/PictureDecoding.h"
#include "platform/sysutils/Exceptions.h"
#include "tests/HostileFiles.h"
#include "tests/TestSupport.h"

namespace {

// Lowers the child's limits for a test.
class ScopedLimits {
 public:
  explicit ScopedLimits(DecodeLimits limits) : saved_(CurrentDecodeLimits()) { SetDecodeLimits(limits); }
  ~ScopedLimits() { SetDecodeLimits(saved_); }

 private:
  DecodeLimits saved_;
};

std::string Refusal(PictureFormat format, const std::string& path) {
  try {
    auto job = StartDecoding(format, path, size_t{1} << 30);
    job->Wait(-1);
    job->Result();
  } catch (const Exception& e) {
    return AnsiToUtf8(e.Message());
  }
  return "";
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

TEST(ChildDecoding, TheRasterComesBackWholeLargeOrSmall) {
  TempDir dir;
  for (const auto& [width, height] : {std::pair{1200, 900}, std::pair{7, 5}}) {
    SCOPED_TRACE(width);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)});
    const std::string file = MakeBmp({40, width, -height, 24, 0, {}, {}, [&] {
                                        std::string rows;
                                        const int stride = (width * 3 + 3) / 4 * 4;
                                        for (int y = 0; y < height; ++y) {
                                          std::string row(stride, '\0');
                                          for (int x = 0; x < width; ++x)
                                            for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<char>(rgb[(y * width + x) * 3 + 2 - c]);
                                          rows += row;
                                        }
                                        return rows;
                                      }()});
    std::ofstream(dir / "p.bmp", std::ios::binary) << file;
    auto job = StartDecoding(PictureFormat::kBmp, dir / "p.bmp", size_t{1} << 30);
    ASSERT_TRUE(job->Wait(-1));
    const std::unique_ptr<TBitmap> bitmap = job->Result();
    ASSERT_EQ(bitmap->Width(), width);
    ASSERT_EQ(bitmap->Height(), height);
    for (int y = 0; y < height; ++y)
      ASSERT_TRUE(std::equal(rgb.begin() + y * width * 3, rgb.begin() + (y + 1) * width * 3, bitmap->ScanLine(y))) << y;
    bitmap->SetPixel(0, 0, clYellow);  // the program's to change
    EXPECT_EQ(bitmap->Pixel(0, 0), clYellow);
  }
}

TEST(ChildDecoding, TheReadersRefusalsComeBackAsTheyAre) {
  TempDir dir;
  std::ofstream(dir / "damaged.jpg", std::ios::binary) << "no picture at all";
  std::ofstream(dir / "text.bmp", std::ios::binary) << "no bitmap either";
  std::ofstream(dir / "huge.png", std::ios::binary) << Fixture("hostile/png-2147483647x1.png");
  EXPECT_EQ(Refusal(PictureFormat::kJpeg, dir / "damaged.jpg"), "JPEG エラー #53");
  EXPECT_EQ(Refusal(PictureFormat::kBmp, dir / "text.bmp"), "ビットマップイメージが不正です");
  EXPECT_EQ(Refusal(PictureFormat::kPng, dir / "huge.png"), "画像が大きすぎます (2147483647 x 1 ピクセル、上限は 150 メガピクセル)");
  try {
    StartDecoding(PictureFormat::kJpeg, dir / "missing.jpg", 100);
    ADD_FAILURE();
  } catch (const EFOpenError&) {
  }
}

// Files the estimates let through, decoded under lowered limits: the child
// is ended by its own limit, and the program says which.
TEST(ChildDecoding, TheChildsLimitsHoldWhereTheEstimatesDoNot) {
  TempDir dir;
  // 150 megapixels of 16-bit zeros, within every estimate: seconds of work.
  std::ofstream(dir / "slow.png", std::ios::binary) << ZeroPng(12247, 12247, 16, 6);
  {
    ScopedLimits limits({1, std::uint64_t{1} << 30, 20});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Refusal(PictureFormat::kPng, dir / "slow.png"), "画像の読み込みに時間がかかりすぎます");
    // Ended by the limit of one CPU second, long before the wall clock's 20.
    EXPECT_LT(Seconds(started), 15);
  }
  // A 3000 x 3000 bitmap needs its 27 MB file and its 27 MB raster.
  std::ofstream(dir / "big.bmp", std::ios::binary)
      << MakeBmp({40, 3000, 3000, 24, 0, {}, {}, std::string(9000 * 3000, '\x40')});
  {
    ScopedLimits limits({4, std::uint64_t{40} << 20, 20});
    EXPECT_EQ(Refusal(PictureFormat::kBmp, dir / "big.bmp"), "画像が大きすぎます (読み込みに必要なメモリが上限の 40 MB を超えました)");
  }
  EXPECT_EQ(Refusal(PictureFormat::kBmp, dir / "big.bmp"), "");  // within the real bound
}

TEST(ChildDecoding, AbandonedDecodingStopsAtOnce) {
  TempDir dir;
  std::ofstream(dir / "slow.jpg", std::ios::binary) << ArithmeticRepeatedScans(2000, 2000, 20);
  auto job = StartDecoding(PictureFormat::kJpeg, dir / "slow.jpg", size_t{1} << 30);
  EXPECT_FALSE(job->Wait(100));
  const auto started = std::chrono::steady_clock::now();
  job->Abandon();
  EXPECT_TRUE(job->Wait(0));
  EXPECT_LT(Seconds(started), 2);  // the decoding itself would take seconds of CPU more
}
