// Hostile picture files against the command-line exporter: each must load or
// be refused within 5 s and 1 GiB of peak memory, with a clear message and
// nothing written when refused. Prints one line per file; exits 1 when any
// file breaks a bound.
//   tessarine_hostile_bench [EXPORTER]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Measure.h"
#include "tests/HostileFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSeconds = 5;
constexpr long kPeakKib = 1 << 20;

struct Case {
  std::string name;
  std::string file;  // the picture, in the work folder
  bool loads;        // or is refused
};

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A real baseline JPEG of `width` x `height`, encoded row by row.
std::string BaselineJpeg(int width, int height) {
  auto gradient = [&](int y, std::uint8_t* row) {
    for (int x = 0; x < width; ++x, row += 3)
      row[0] = static_cast<std::uint8_t>(x * 255 / width), row[1] = static_cast<std::uint8_t>(y * 255 / height),
      row[2] = 128;
  };
  return MakeJpegRows(width, height, 3, JCS_RGB, gradient, false, 2, 90);
}

// The exporter loading `picture`: its first line on standard error too.
Run Export(const std::string& exporter, const fs::path& picture, const fs::path& output, const fs::path& err,
           std::string* message) {
  Run run = Measure([&] {
    int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    execl(exporter.c_str(), exporter.c_str(), "--picture", picture.c_str(), output.c_str(), static_cast<char*>(nullptr));
    return 127;
  });
  std::ifstream in(err);
  std::getline(in, *message);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string exporter = argc > 1 ? argv[1] : TESSARINE_EXPORT;
  const fs::path work = fs::temp_directory_path() / ("tessarine-hostile-" + std::to_string(getpid()));
  fs::create_directories(work);
  mkfifo((work / "pipe.jpg").c_str(), 0600);
  Write(work / "scans.jpg", ScanBomb(12247, 12247, 6000));
  Write(work / "scans-at-limit.jpg", ScanBomb(12247, 12247, 100));
  Write(work / "memory.jpg", ProgressiveClaiming(12247, 12247, 1));
  Write(work / "progressive-420.jpg", ProgressiveClaiming(12247, 12247, 2));
  Write(work / "waste.bmp", RunLengthWaste(20 << 20));
  Write(work / "baseline-150mp.jpg", BaselineJpeg(12247, 12247));
  Write(work / "rle-150mp.bmp", MakeBmp({40, 12247, 12247, 8, 1, {0x336699}, {}, std::string("\x00\x01", 2)}));
  Write(work / "zeros.png", MakePng({12000, 12000, PNG_COLOR_TYPE_RGB, 8, std::vector<std::uint8_t>(size_t{12000} * 12000 * 3)}));
  {
    std::string claim = MakePng({16, 16, PNG_COLOR_TYPE_RGBA, 8, std::vector<std::uint8_t>(16 * 16 * 4)});
    SetPngSize(claim, 12000, 12000);
    Write(work / "claim.png", claim);
  }
  const Case cases[] = {
      {"FIFO", "pipe.jpg", false},
      {"6000 scans of 12247 x 12247", "scans.jpg", false},
      {"100 scans of 12247 x 12247", "scans-at-limit.jpg", true},
      {"progressive 4:4:4, 12247 x 12247", "memory.jpg", false},
      {"progressive 4:2:0, 12247 x 12247", "progressive-420.jpg", true},
      {"20 MB RLE8 of 1 x 1", "waste.bmp", true},
      {"baseline 12247 x 12247", "baseline-150mp.jpg", true},
      {"RLE8 12247 x 12247, empty", "rle-150mp.bmp", true},
      {"PNG 12000 x 12000 of zeros", "zeros.png", true},
      {"PNG of 16 x 16 claiming 12000 x 12000", "claim.png", false},
  };
  bool ok = true;
  std::printf("%-36s %9s %8s %7s  %s\n", "file", "size", "seconds", "MiB", "result");
  for (const Case& c : cases) {
    const fs::path picture = work / c.file, output = work / ("out-" + c.file + ".htm");
    std::string message;
    Run run = Export(exporter, picture, output, work / "err.txt", &message);
    const bool written = fs::exists(output.parent_path() / output.stem());
    const bool as_expected = c.loads ? run.status == 0 : run.status == 1 && !written && !message.empty();
    const bool within = run.seconds <= kSeconds && run.peak_kib <= kPeakKib;
    ok = ok && as_expected && within;
    auto size = fs::is_regular_file(picture) ? fs::file_size(picture) : 0;
    std::printf("%-36s %9llu %8.2f %7.0f  %s%s%s\n", c.name.c_str(), static_cast<unsigned long long>(size),
                run.seconds, run.peak_kib / 1024.0, run.status == 0 ? "loaded" : message.c_str(),
                as_expected ? "" : "  << UNEXPECTED", within ? "" : "  << OVER BOUND");
  }
  fs::remove_all(work);
  return ok ? 0 : 1;
}
