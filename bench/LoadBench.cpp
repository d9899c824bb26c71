// Loading a 24-megapixel photo: wall time and peak memory of the program's
// own load (read the file, decode at full size into the canvas raster) next
// to libjpeg-turbo's djpeg decoding the same file to /dev/null.
//   tessarine_load_bench [FILE.jpg]   (without FILE a 6000 x 4000 photo-like file is made)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/TPicture.h"
#include "platform/sysutils/FileSystem.h"

namespace {

struct Run {
  double seconds = 0;
  long peak_kib = 0;
  int status = -1;
};

template <typename Child>
Run Measure(Child child) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) _exit(child());
  Run run;
  struct rusage usage;
  wait4(pid, &run.status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peak_kib = usage.ru_maxrss;
  return run;
}

std::string MakePhoto(const std::string& path) {
  TBitmap b(6000, 4000);
  for (int y = 0; y < b.Height(); ++y) {
    std::uint8_t* row = b.ScanLine(y);
    for (int x = 0; x < b.Width(); ++x) {
      double wave = std::sin(x / 97.0) * std::cos(y / 61.0);
      unsigned noise = (x * 2654435761u ^ y * 40503u) >> 27;
      row[x * 3] = static_cast<std::uint8_t>(120 + 90 * wave + noise);
      row[x * 3 + 1] = static_cast<std::uint8_t>(x * 200 / 6000 + noise);
      row[x * 3 + 2] = static_cast<std::uint8_t>(y * 200 / 4000 + noise);
    }
  }
  FileSystem::Real().WriteFile(path, EncodeJpeg(b));
  return path;
}

void Report(const char* what, const Run& run) {
  std::printf("%-28s %8.3f s %10.1f MiB peak  %s\n", what, run.seconds, run.peak_kib / 1024.0,
              WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0 ? "" : "(failed)");
}

}  // namespace

int main(int argc, char** argv) {
  std::string file = argc > 1 ? argv[1] : MakePhoto("/tmp/tessarine-24mp.jpg");
  std::printf("file: %s\n", file.c_str());
  for (int round = 0; round < 3; ++round) {
    Report("tessarine load (.jpg)", Measure([&] {
              TPicture picture;
              picture.LoadFromFile(file);
              return picture.Bitmap() && picture.Bitmap()->Width() > 0 ? 0 : 1;
            }));
    Report("djpeg -outfile /dev/null", Measure([&] {
              execlp("djpeg", "djpeg", "-outfile", "/dev/null", file.c_str(), static_cast<char*>(nullptr));
              return 127;
            }));
  }
}
