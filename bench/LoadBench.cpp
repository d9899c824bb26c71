// Loading a 24-megapixel photo as a process of its own (load_picture: read
// the file, decode it at full size into the canvas raster), in CPU seconds,
// next to its floor in the same run: djpeg decoding the same JPEG to PPM,
// libpng's simplified reader turning the same PNG into one RGB raster
// (png_floor). Peak memory is set against the raster's own size, which the
// load cannot do without. Without files, a 6000 x 4000 photo-like picture is
// made as JPEG and PNG, and the JPEG turned by its Exif orientation is set
// against the upright one.
//   tessarine_load_bench [FILE.jpg|FILE.png ...]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Measure.h"
#include "platform/graphics/formats/JpegEncoder.h"
#include "platform/graphics/formats/PictureFormats.h"
#include "platform/controls/Platform.h"
#include "platform/graphics/TPicture.h"
#include "platform/sysutils/FileSystem.h"
#include "tests/support/PictureFiles.h"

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
  const std::string jpeg = EncodeJpeg(b);
  std::ofstream("/tmp/tessarine-24mp.jpg", std::ios::binary) << jpeg;
  std::ofstream("/tmp/tessarine-24mp-turned.jpg", std::ios::binary) << WithExifOrientation(jpeg, 6);
  std::ofstream("/tmp/tessarine-24mp.png", std::ios::binary) << MakePng({6000, 4000, PNG_COLOR_TYPE_RGB, 8, rgb});
  return {"/tmp/tessarine-24mp.jpg", "/tmp/tessarine-24mp.png"};
}

struct Result {
  double cpu = 0, wall = 0;
  long peak_kib = 0;
};

// `rounds` runs of `args`, medians of CPU and wall time, and the most memory.
Result Rounds(const std::vector<std::string>& args, int rounds) {
  std::vector<double> cpu, wall;
  Result r;
  for (int i = 0; i < rounds; ++i) {
    Run run = Exec(args);
    if (!run.ok()) std::printf("  %s failed (%d)\n", args[0].c_str(), run.status);
    cpu.push_back(run.cpu_seconds), wall.push_back(run.seconds);
    r.peak_kib = std::max(r.peak_kib, run.peak_kib);
  }
  r.cpu = Median(cpu), r.wall = Median(wall);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const Env& env = StartProgram(argc, argv);
  std::vector<std::string> files(argv + 1, argv + argc);
  if (files.empty()) files = MakePhotos();
  constexpr int kRounds = 7;
  std::printf("%-34s %9s %9s %6s   %s\n", "load (medians of 7, CPU s)", "ours", "floor", "ratio", "floor");
  for (const std::string& file : files) {
    const bool png = PictureFormatOf(file) == PictureFormat::kPng;
    const std::vector<std::string> floor = png ? std::vector<std::string>{PNG_FLOOR, file}
                                               : std::vector<std::string>{"djpeg", "-outfile", "/dev/null", file};
    // Interleaved, so that the machine's mood falls on both alike.
    Result ours, theirs;
    std::vector<double> ours_cpu, theirs_cpu;
    for (int i = 0; i < kRounds; ++i) {
      Result o = Rounds({LOAD_PICTURE, file}, 1), t = Rounds(floor, 1);
      ours_cpu.push_back(o.cpu), theirs_cpu.push_back(t.cpu);
      ours.peak_kib = std::max(ours.peak_kib, o.peak_kib);
    }
    ours.cpu = Median(ours_cpu), theirs.cpu = Median(theirs_cpu);
    double raster_mib;
    {
      TPicture picture;
      picture.LoadFromFile(env.Pictures(), env.Files(), file);
      raster_mib = picture.Bitmap()->Width() * double(picture.Bitmap()->Height()) * 3 / (1 << 20);
    }
    std::printf("%-34s %9.3f %9.3f %6.2f   %s\n", file.c_str(), ours.cpu, theirs.cpu, ours.cpu / theirs.cpu,
                png ? "libpng's simplified reader into RGB" : "djpeg to PPM");
    std::printf("  peak memory %.1f MiB for a %.1f MiB raster: %.2f times the raster\n", ours.peak_kib / 1024.0,
                raster_mib, ours.peak_kib / 1024.0 / raster_mib);
  }
  if (argc == 1) {
    // A photo turned sideways by its Exif orientation, against the upright one.
    std::vector<double> turned, upright;
    for (int i = 0; i < kRounds; ++i) {
      upright.push_back(Rounds({LOAD_PICTURE, files[0]}, 1).cpu);
      turned.push_back(Rounds({LOAD_PICTURE, "/tmp/tessarine-24mp-turned.jpg"}, 1).cpu);
    }
    std::printf("%-34s %9.3f %9.3f %6.2f   %s\n", "Exif orientation 6 (turned right)", Median(turned),
                Median(upright), Median(turned) / Median(upright), "the upright photo");
  }
  return 0;
}
