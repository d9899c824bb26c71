// Loading a 24-megapixel photo: wall time and peak memory of the program's
// own load (read the file, decode at full size into the canvas raster) next
// to a plain decode of the same file by the library's own tool (djpeg for
// JPEG, netpbm's pngtopnm for PNG, both to /dev/null). Peak memory is set
// against the raster's own size, which the load cannot do without; the tools
// stream rows and hold no raster.
//   tessarine_load_bench [FILE.jpg|FILE.png ...]
//   (without files a 6000 x 4000 photo-like picture is made as both)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Measure.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PictureFormats.h"
#include "platform/graphics/TPicture.h"
#include "platform/sysutils/FileSystem.h"
#include "tests/PictureFiles.h"

namespace {

// A photo-like 6000 x 4000 picture: waves, gradients and some noise.
std::vector<std::uint8_t> Photo() {
  std::vector<std::uint8_t> rgb(size_t{6000} * 4000 * 3);
  for (int y = 0; y < 4000; ++y)
    for (int x = 0; x < 6000; ++x) {
      std::uint8_t* p = rgb.data() + (size_t{6000} * y + x) * 3;
      double wave = std::sin(x / 97.0) * std::cos(y / 61.0);
      unsigned noise = (x * 2654435761u ^ y * 40503u) >> 27;
      p[0] = static_cast<std::uint8_t>(120 + 90 * wave + noise);
      p[1] = static_cast<std::uint8_t>(x * 200 / 6000 + noise);
      p[2] = static_cast<std::uint8_t>(y * 200 / 4000 + noise);
    }
  return rgb;
}

std::vector<std::string> MakePhotos() {
  const std::vector<std::uint8_t> rgb = Photo();
  TBitmap b(6000, 4000);
  std::copy(rgb.begin(), rgb.end(), b.ScanLine(0));
  std::ofstream("/tmp/tessarine-24mp.jpg", std::ios::binary) << EncodeJpeg(b);
  std::ofstream("/tmp/tessarine-24mp.png", std::ios::binary) << MakePng({6000, 4000, PNG_COLOR_TYPE_RGB, 8, rgb});
  return {"/tmp/tessarine-24mp.jpg", "/tmp/tessarine-24mp.png"};
}

int RunTool(const char* tool, const std::string& file) {
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  if (std::string(tool) == "djpeg")
    execlp("djpeg", "djpeg", file.c_str(), static_cast<char*>(nullptr));
  else
    execlp(tool, tool, file.c_str(), static_cast<char*>(nullptr));
  return 127;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files(argv + 1, argv + argc);
  if (files.empty()) files = MakePhotos();
  for (const std::string& file : files) {
    const bool png = PictureFormatOf(file) == PictureFormat::kPng;
    const char* tool = png ? "pngtopnm" : "djpeg";
    std::printf("file: %s\n", file.c_str());
    std::vector<double> ours, theirs;
    long peak = 0;
    double raster_mib = 0;
    for (int round = 0; round < 5; ++round) {
      Run load = Measure([&] {
        TPicture picture;
        picture.LoadFromFile(file);
        return picture.Bitmap() && picture.Bitmap()->Width() > 0 ? 0 : 1;
      });
      Run plain = Measure([&] { return RunTool(tool, file); });
      if (!load.ok() || !plain.ok()) std::printf("  round %d failed (%s)\n", round, load.ok() ? tool : "load");
      ours.push_back(load.seconds);
      theirs.push_back(plain.seconds);
      peak = std::max(peak, load.peak_kib);
      std::printf("  tessarine load %7.3f s   %-9s %7.3f s\n", load.seconds, tool, plain.seconds);
    }
    {
      TPicture picture;
      picture.LoadFromFile(file);
      raster_mib = picture.Bitmap()->Width() * double(picture.Bitmap()->Height()) * 3 / (1 << 20);
    }
    std::printf("  median: tessarine %.3f s, %s %.3f s, ratio %.2f\n", Median(ours), tool, Median(theirs),
                Median(ours) / Median(theirs));
    std::printf("  peak memory %.1f MiB for a %.1f MiB raster (%.2f times the raster)\n", peak / 1024.0, raster_mib,
                peak / 1024.0 / raster_mib);
  }
}
