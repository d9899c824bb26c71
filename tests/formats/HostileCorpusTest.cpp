// Every crafted file of the hostile-file audits, through the load's decoder:
// each loads, or is refused by the bound it breaks, with that bound's
// message (the table in support/HostileTable.h, which the hostile benchmark
// shares to measure their time and memory).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>


#include "platform/graphics/formats/BmpReader.h"

#include "platform/graphics/formats/PictureFormats.h"
#include "platform/sysutils/Exceptions.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/HostileTable.h"
#include "tests/support/TestSupport.h"

TEST(HostileCorpus, EachFileLoadsOrIsRefusedByTheBoundItBreaks) {
  for (const HostileFile& c : HostileFiles()) {
    if (c.heavy) continue;  // the benchmark's
    SCOPED_TRACE(c.name);
    std::string refusal;
    try {
      auto bitmap = DecodePicture(c.format, c.bytes());
      EXPECT_FALSE(bitmap->Empty());
    } catch (const Exception& e) {
      refusal = AnsiToUtf8(e.Message());
    }
    if (c.outcome == HostileFile::kRefused)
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
