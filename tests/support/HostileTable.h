#pragma once
// The crafted picture files of the hostile-file audits, one table for the
// test that reads each through the load's decoder (its message) and the
// benchmark that loads each as the exporter does (its time and memory).
// The heavy ones, large to load or to refuse only at the decoding child's
// limits, are the benchmark's alone.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/formats/PictureFormats.h"
#include "tests/support/HostileFiles.h"

struct HostileFile {
  // kAtTheChildsLimit: seconds of work, about the decoding child's whole
  // CPU limit, so that the machine's pace decides whether the child is ended
  // by it or the picture loads just within it.
  enum Outcome { kLoads, kRefused, kAtTheChildsLimit };
  const char* name;
  const char* file;  // its name in a work folder
  PictureFormat format;
  // Each call makes the file afresh, so keep the result rather than call twice.
  std::function<std::string()> bytes;
  Outcome outcome;
  // A prefix, cut before figures that may vary: the text for wide.png stops just ahead of the
  // amount needed to load it. Test for null before making a string of it.
  const char* refusal = nullptr;  // the start of the reader's message, where known
  bool heavy = false;
};

// A file of tests/fixtures/hostile (TESSARINE_FIXTURES names the fixtures).
inline std::function<std::string()> HostileFixture(const char* name) {
  // Only the pointer is captured, so the name must outlive the function; the table passes
  // literals.
  return [name] {
    // Binary mode matters where text mode translates: a PNG signature holds both CR LF and 0x1A. A
    // file that cannot be opened gives an empty string, not an error.
    std::ifstream in(std::string(TESSARINE_FIXTURES) + "/hostile/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
}

inline std::vector<HostileFile> HostileFiles() {
  using F = PictureFormat;
  using H = HostileFile;
  const char* kScanWork = "JPEG エラー: スキャンの処理量が上限を超えています";
  return {
      {"PNG declaring 2147483647 x 1", "huge-width.png", F::kPng, HostileFixture("png-2147483647x1.png"), H::kRefused,
       "画像が大きすぎます (2147483647 x 1 ピクセル、上限は 150 メガピクセル)"},
      {"PNG of 100000000 x 1 RGBA, 16 bits", "wide.png", F::kPng, HostileFixture("png-100000000x1-rgba16.png"),
       H::kRefused, "画像が大きすぎます (100000000 x 1 ピクセル、読み込みに "},
      {"PNG of 1 x 130000000, interlaced", "tall-interlaced.png", F::kPng,
       HostileFixture("png-1x130000000-interlaced.png"), H::kRefused, "画像が細長すぎて読み込めません (1 x 130000000 ピクセル)"},
      {"PNG of 1 x 150000000, 1 bit", "tall.png", F::kPng, HostileFixture("png-1x150000000-1bit.png"), H::kRefused,
       "画像が細長すぎて読み込めません (1 x 150000000 ピクセル)"},
      {"PNG with 400 text chunks of 8 MB each", "text.png", F::kPng, [] { return TextChunks(400, 8 << 20); },
       H::kLoads},
      {"PNG of 2000 x 1500, interlaced", "interlaced.png", F::kPng, [] { return ZeroPng(2000, 1500, 8, 6, true); },
       H::kLoads},
      {"PNG of 1 x 100000, 1 bit", "tall-100000.png", F::kPng, [] { return ZeroPng(1, 100000, 1, 0); }, H::kLoads},
      {"WebP 10900 x 10900, lossy with lossless transparency", "alpha.webp", F::kWebP,
       HostileFixture("webp-10900x10900-lossy-alpha.webp"), H::kRefused, "画像が大きすぎます (10900 x 10900 ピクセル、読み込みに "},
      {"JPEG: DC scan and 99 AC refinements of 12247 x 12247", "refine-99.jpg", F::kJpeg,
       [] { return RefinementScans(12247, 12247, 99); }, H::kRefused, kScanWork},
      {"JPEG: DC scan and 299 AC refinements of 12247 x 12247", "refine-299.jpg", F::kJpeg,
       [] { return RefinementScans(12247, 12247, 299); }, H::kRefused, kScanWork},
      // Few enough blocks that only the refinements' bands pass the bound.
      {"JPEG: DC scan and 60 AC refinements of 4000 x 4000", "refine-60.jpg", F::kJpeg,
       [] { return RefinementScans(4000, 4000, 60); }, H::kRefused, kScanWork},
      {"JPEG: DC scan and 3 AC refinements of 2000 x 2000", "refine-3.jpg", F::kJpeg,
       [] { return RefinementScans(2000, 2000, 3); }, H::kLoads},
      {"JPEG: 6000 empty scans of 12247 x 12247", "scans.jpg", F::kJpeg, [] { return ScanBomb(12247, 12247, 6000); },
       H::kRefused, kScanWork},
      {"JPEG: 1000 empty scans of 64 x 64", "scans-64.jpg", F::kJpeg, [] { return ScanBomb(64, 64, 1000); },
       H::kRefused, "JPEG エラー: スキャンが 100 を超えています"},
      {"JPEG, arithmetic-coded: the full AC band scanned first 36 times, 2500 x 2500", "arithmetic-36.jpg", F::kJpeg,
       [] { return ArithmeticRepeatedScans(2500, 2500, 36); }, H::kRefused, kScanWork},
      {"JPEG, arithmetic-coded: its DC scan and one full AC scan, 1000 x 1000", "arithmetic-1.jpg", F::kJpeg,
       [] { return ArithmeticRepeatedScans(1000, 1000, 1); }, H::kLoads},
      {"JPEG: progressive 12247 x 12247 without subsampling", "memory.jpg", F::kJpeg,
       [] { return ScansClaiming(12247, 12247, 1); }, H::kRefused, "画像が大きすぎます (12247 x 12247 ピクセル、読み込みに "},
      // The heavy ones.
      {"JPEG: 100 empty scans of 12247 x 12247", "scans-at-limit.jpg", F::kJpeg,
       [] { return ScanBomb(12247, 12247, 100); }, H::kRefused, nullptr, true},
      {"JPEG, arithmetic: full AC band 36 times, 3000 x 3000", "arithmetic-36-3000.jpg", F::kJpeg,
       [] { return ArithmeticRepeatedScans(3000, 3000, 36); }, H::kRefused, nullptr, true},
      {"JPEG: progressive 4:2:0 claiming 12247 x 12247", "progressive-420.jpg", F::kJpeg,
       [] { return ScansClaiming(12247, 12247, 2); }, H::kLoads, nullptr, true},
      {"BMP: 20 MB RLE8 of 1 x 1", "waste.bmp", F::kBmp, [] { return RunLengthWaste(20 << 20); }, H::kLoads, nullptr,
       true},
      {"BMP: RLE8 12247 x 12247, empty", "rle-150mp.bmp", F::kBmp,
       [] { return MakeBmp({40, 12247, 12247, 8, 1, {0x336699}, {}, std::string("\x00\x01", 2)}); }, H::kLoads,
       nullptr, true},
      {"PNG: 16 x 16 claiming 12000 x 12000", "claim.png", F::kPng,
       [] {
         std::string claim = MakePng({16, 16, PNG_COLOR_TYPE_RGBA, 8, std::vector<std::uint8_t>(16 * 16 * 4)});
         SetPngSize(claim, 12000, 12000);
         return claim;
       },
       H::kRefused, nullptr, true},
      {"PNG: 1 x 30000000, 1 bit", "tall-30m.png", F::kPng, [] { return ZeroPng(1, 30000000, 1, 0); }, H::kLoads,
       nullptr, true},
      {"PNG: 12247 x 12247 RGBA16 of zeros", "zeros16.png", F::kPng, [] { return ZeroPng(12247, 12247, 16, 6); },
       H::kAtTheChildsLimit, nullptr, true},
      {"PNG: 12000 x 12000 RGB of zeros", "zeros.png", F::kPng, [] { return ZeroPng(12000, 12000, 8, 2); }, H::kLoads,
       nullptr, true},
  };
}
