// The exporter as a whole process against its floor (export_floor, a plain
// C program that only creates the folder, encodes the 17 tiles with libjpeg
// and writes them with the page), each run in turn, many times: CPU time
// (user and system) and wall time, medians. Blank, and with 春夏秋冬 typed
// (the floor then also renders the four glyphs once with FreeType).
//   tessarine_startup_bench [ROUNDS]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Measure.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  const fs::path work = fs::temp_directory_path() / ("tessarine-startup-" + std::to_string(getpid()));
  fs::create_directories(work);
  struct Pair {
    const char* what;
    bool text;
    std::vector<double> floor_cpu, floor_wall, ours_cpu, ours_wall;
  } pairs[] = {{"blank canvas", false, {}, {}, {}, {}}, {"text typed (4 kanji)", true, {}, {}, {}, {}}};
  int failed = 0;
  for (int i = 0; i < rounds; ++i)
    for (Pair& p : pairs) {
      const std::string n = std::to_string(i) + (p.text ? "t" : "b");
      std::vector<std::string> floor{EXPORT_FLOOR}, ours{TESSARINE_EXPORT};
      if (p.text) floor.push_back("--text"), ours.insert(ours.end(), {"--text", "春夏秋冬"});
      floor.push_back((work / ("floor" + n)).string());
      ours.push_back((work / ("ours" + n + ".htm")).string());
      Run f = Exec(floor, 2), o = Exec(ours, 2);
      failed += !f.ok() + !o.ok();
      p.floor_cpu.push_back(f.cpu_seconds), p.floor_wall.push_back(f.seconds);
      p.ours_cpu.push_back(o.cpu_seconds), p.ours_wall.push_back(o.seconds);
      fs::remove_all(work / ("floor" + n));
      fs::remove_all(work / ("ours" + n));
    }
  fs::remove_all(work);
  std::printf("%d rounds, medians, in ms          floor CPU  export CPU  ratio   floor wall  export wall  ratio\n",
              rounds);
  for (const Pair& p : pairs) {
    const double fc = Median(p.floor_cpu) * 1e3, oc = Median(p.ours_cpu) * 1e3;
    const double fw = Median(p.floor_wall) * 1e3, ow = Median(p.ours_wall) * 1e3;
    std::printf("%-32s %9.2f  %10.2f  %5.2f   %10.2f  %11.2f  %5.2f\n", p.what, fc, oc, oc / fc, fw, ow, ow / fw);
  }
  if (failed) std::printf("%d runs failed\n", failed);
  return failed ? 1 : 0;
}
