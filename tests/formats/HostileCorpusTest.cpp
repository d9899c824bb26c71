// Every crafted file of the hostile-file audits, through the load's decoder:
// each loads, or is refused by the bound it breaks, with that bound's
// message. The small files live in fixtures/hostile; the large ones are made
// here. (Their time and memory are the hostile benchmark's to measure.)
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>

#include "platform/graphics/formats/BmpReader.h"

#include "platform/graphics/formats/PictureFormats.h"
#include "platform/sysutils/Exceptions.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TestSupport.h"

namespace {

struct Case {
  const char* name;
  PictureFormat format;
  std::function<std::string()> file;
  const char* refusal;  // the message's start; nullptr: the picture loads
};

std::function<std::string()> Fixed(const char* name) {
  return [name] { return Fixture(std::string("hostile/") + name); };
}

}  // namespace

TEST(HostileCorpus, EachFileLoadsOrIsRefusedByTheBoundItBreaks) {
  const Case cases[] = {
      {"PNG declaring 2147483647 x 1", PictureFormat::kPng, Fixed("png-2147483647x1.png"),
       "画像が大きすぎます (2147483647 x 1 ピクセル、上限は 150 メガピクセル)"},
      {"PNG of 100000000 x 1 RGBA, 16 bits", PictureFormat::kPng, Fixed("png-100000000x1-rgba16.png"),
       "画像が大きすぎます (100000000 x 1 ピクセル、読み込みに "},
      {"PNG of 1 x 130000000, interlaced", PictureFormat::kPng, Fixed("png-1x130000000-interlaced.png"),
       "画像が細長すぎて読み込めません (1 x 130000000 ピクセル)"},
      {"PNG of 1 x 150000000, 1 bit", PictureFormat::kPng, Fixed("png-1x150000000-1bit.png"),
       "画像が細長すぎて読み込めません (1 x 150000000 ピクセル)"},
      {"PNG with 400 text chunks of 8 MB each", PictureFormat::kPng, [] { return TextChunks(400, 8 << 20); },
       nullptr},
      {"PNG of 2000 x 1500, interlaced", PictureFormat::kPng, [] { return ZeroPng(2000, 1500, 8, 6, true); },
       nullptr},
      {"PNG of 1 x 100000, 1 bit", PictureFormat::kPng, [] { return ZeroPng(1, 100000, 1, 0); }, nullptr},
      {"WebP 10900 x 10900, lossy with lossless transparency", PictureFormat::kWebP,
       Fixed("webp-10900x10900-lossy-alpha.webp"), "画像が大きすぎます (10900 x 10900 ピクセル、読み込みに "},
      {"JPEG: DC scan and 99 AC refinements of 12247 x 12247", PictureFormat::kJpeg,
       [] { return RefinementScans(12247, 12247, 99); }, "JPEG エラー: スキャンの処理量が上限を超えています"},
      {"JPEG: DC scan and 299 AC refinements of 12247 x 12247", PictureFormat::kJpeg,
       [] { return RefinementScans(12247, 12247, 299); }, "JPEG エラー: スキャンの処理量が上限を超えています"},
      // Few enough blocks that only the refinements' bands pass the bound.
      {"JPEG: DC scan and 60 AC refinements of 4000 x 4000", PictureFormat::kJpeg,
       [] { return RefinementScans(4000, 4000, 60); }, "JPEG エラー: スキャンの処理量が上限を超えています"},
      {"JPEG: DC scan and 3 AC refinements of 2000 x 2000", PictureFormat::kJpeg,
       [] { return RefinementScans(2000, 2000, 3); }, nullptr},
      {"JPEG: 6000 empty scans of 12247 x 12247", PictureFormat::kJpeg, [] { return ScanBomb(12247, 12247, 6000); },
       "JPEG エラー: スキャンの処理量が上限を超えています"},
      {"JPEG: 1000 empty scans of 64 x 64", PictureFormat::kJpeg, [] { return ScanBomb(64, 64, 1000); },
       "JPEG エラー: スキャンが 100 を超えています"},
      {"JPEG, arithmetic-coded: the full AC band scanned first 36 times, 2500 x 2500", PictureFormat::kJpeg,
       [] { return ArithmeticRepeatedScans(2500, 2500, 36); }, "JPEG エラー: スキャンの処理量が上限を超えています"},
      {"JPEG, arithmetic-coded: its DC scan and one full AC scan, 1000 x 1000", PictureFormat::kJpeg,
       [] { return ArithmeticRepeatedScans(1000, 1000, 1); }, nullptr},
      {"JPEG: progressive 12247 x 12247 without subsampling", PictureFormat::kJpeg,
       [] { return ScansClaiming(12247, 12247, 1); }, "画像が大きすぎます (12247 x 12247 ピクセル、読み込みに "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string refusal;
    try {
      auto bitmap = DecodePicture(c.format, c.file());
      EXPECT_FALSE(bitmap->Empty());
    } catch (const Exception& e) {
      refusal = AnsiToUtf8(e.Message());
    }
    if (c.refusal)
      EXPECT_TRUE(refusal.starts_with(c.refusal)) << refusal;
    else
      EXPECT_EQ(refusal, "");
  }
}

// A 600 MB bitmap within the pixel limit: the file and its raster together
// are beyond the memory bound, and it is refused before the pixels are read
// (the file is a hole but for its header, seen through a mapping).
TEST(HostileCorpus, ABitmapsFileCountsTowardsTheMemoryBound) {
  TempDir dir;
  const std::string path = dir / "big.bmp";
  const std::uint64_t size = BmpFileSize(12247, 12247, 32);
  std::ofstream(path, std::ios::binary) << SparseBmpHeader(12247, 12247, 32);
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
  const int fd = open(path.c_str(), O_RDONLY);
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  ASSERT_NE(mapped, MAP_FAILED);
  try {
    ReadBmp(std::string_view(static_cast<const char*>(mapped), size));
    ADD_FAILURE() << "loaded";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(AnsiToUtf8(e.Message()),
              "画像が大きすぎます (12247 x 12247 ピクセル、読み込みに 1002 MB のメモリが必要で、上限は 960 MB)");
  }
  munmap(mapped, size);
}
