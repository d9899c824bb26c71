// A photo's way to a puzzle against its floor, libjpeg-turbo's own full
// decode (djpeg) of the same file in the same run: the exporter framing a
// 3000 x 3000 photo-like JPEG (--fit) for the modern 4 x 4 page and for the
// classic page, and the window's load of a 12-megapixel photo (load_picture:
// read and decoded apart, as the load button does). CPU seconds, user and
// system, the decoding child's included; medians of 7 runs, interleaved so
// that the machine's mood falls on all alike. The goals: the modern export
// at most 2 times the decode, the classic at most 1.5 times.
//   tessarine_picture_export_bench [PHOTO.jpg]
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Measure.h"
#include "tests/support/PictureFiles.h"

namespace {

namespace fs = std::filesystem;

// A plasma of waves with noise in every pixel, at JPEG quality 92, as a
// camera's photo compresses: about 4.9 MB at 3000 x 3000.
std::string Photo(int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  std::uint32_t state = 1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      state = state * 1664525 + 1013904223;
      const int noise = static_cast<int>((state >> 24) % 73) - 36;
      std::uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
      const double a = std::sin(x * 0.004 + std::cos(y * 0.003) * 2), b = std::cos(y * 0.005 - x * 0.002);
      p[0] = static_cast<std::uint8_t>(std::clamp(128 + 90 * a + noise, 0.0, 255.0));
      p[1] = static_cast<std::uint8_t>(std::clamp(128 + 80 * b + noise, 0.0, 255.0));
      p[2] = static_cast<std::uint8_t>(std::clamp(128 + 70 * a * b + noise, 0.0, 255.0));
    }
  return MakeJpeg(width, height, 3, JCS_RGB, rgb, JpegScans::kOne, 2, 92);
}

struct Row {
  std::string what;
  std::vector<std::string> args;
  std::vector<double> cpu;
};

}  // namespace

int main(int argc, char** argv) {
  const fs::path dir = fs::temp_directory_path() / ("tessarine-picture-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string photo = argc > 1 ? argv[1] : (dir / "photo.jpg").string();
  const std::string twelve = (dir / "photo-12mp.jpg").string();
  if (argc <= 1) std::ofstream(photo, std::ios::binary) << Photo(3000, 3000);
  std::ofstream(twelve, std::ios::binary) << Photo(4000, 3000);
  const std::string out = (dir / "q").string();
  std::vector<Row> rows = {
      {"djpeg, full decode", {"djpeg", "-outfile", "/dev/null", photo}, {}},
      {"modern 4 x 4 export, --fit", {TESSARINE_EXPORT, "--picture", photo, "--fit", "--page", "modern", "--grid", "4"}, {}},
      {"classic export, --fit", {TESSARINE_EXPORT, "--picture", photo, "--fit"}, {}},
      {"djpeg, 12 megapixels", {"djpeg", "-outfile", "/dev/null", twelve}, {}},
      {"window's load, 12 megapixels", {LOAD_PICTURE, twelve}, {}},
  };
  constexpr int kRounds = 7;
  for (int round = 0; round < kRounds; ++round)
    for (Row& row : rows) {
      std::vector<std::string> args = row.args;
      const bool exports = args[0] == TESSARINE_EXPORT;
      if (exports) args.push_back(out + ".htm");
      const Run run = Exec(args, 2);
      if (!run.ok()) std::printf("  %s failed (%d)\n", row.what.c_str(), run.status);
      row.cpu.push_back(run.cpu_seconds);
      if (exports) fs::remove_all(out), fs::remove(out + ".htm");
    }
  fs::remove_all(dir);
  const double decode = Median(rows[0].cpu), decode12 = Median(rows[3].cpu);
  std::printf("%s, medians of %d (CPU s)\n", argc > 1 ? photo.c_str() : "3000 x 3000 photo-like JPEG, quality 92", kRounds);
  for (size_t i = 0; i < rows.size(); ++i) {
    const double floor = i < 3 ? decode : decode12;
    std::printf("  %-32s %7.3f  %5.2f x the decode\n", rows[i].what.c_str(), Median(rows[i].cpu), Median(rows[i].cpu) / floor);
  }
  std::printf("goals: modern at most 2 x, classic at most 1.5 x\n");
  return 0;
}
