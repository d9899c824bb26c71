// Hostile picture files, and ordinary large pictures beside them, loaded and
// exported as tessarine-export does it (the window-shown step, the load,
// with some a fit and the modern 6 x 6 board, the export), each in a process
// of its own: each must load or be refused within 5 s of CPU time (and of
// wall time) and 1 GiB of peak memory, the program and its decoding child
// together, the program's own share under 0.5 s of CPU; refused, with a
// clear message and nothing written. Prints one line per file with the
// program's figures and the child's apart; exits 1 when any file breaks a
// bound or ends otherwise than expected.
//   tessarine_hostile_bench
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/Platform.h"
#include "bench/Measure.h"
#include "document/PuzzleDocument.h"
#include "platform/graphics/PictureDecoding.h"
#include "platform/sysutils/Exceptions.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/HostileTable.h"

namespace {

namespace fs = std::filesystem;

constexpr long kPeakKib = 1 << 20;

struct Case {
  std::string name;
  std::string file;                 // the picture, in the work folder
  std::function<std::string()> make;  // its bytes; none for a file made otherwise
  HostileFile::Outcome outcome;     // what the load comes to (HostileTable.h)
  bool fit_modern = false;          // fitted and exported as the modern 6 x 6 board
  double seconds = 5;
};

// A JPEG of noise at quality 100: as large as a file of its size gets.
std::string NoiseJpeg(int side) {
  std::uint32_t state = 12345;
  auto noise = [&](int, std::uint8_t* row) {
    for (int x = 0; x < side * 3; ++x) row[x] = static_cast<std::uint8_t>((state = state * 1664525 + 1013904223) >> 24);
  };
  return MakeJpegRows(side, side, 3, JCS_RGB, noise, JpegScans::kOne, 2, 100);
}

// A PNG of noise stored without compression, `tail` bytes after its end.
std::string StoredNoisePng(int side, size_t tail) {
  std::string png = MakePng({1, 1, PNG_COLOR_TYPE_RGB, 8, {0, 0, 0}});
  png.resize(8 + 25);  // the signature and the header chunk
  SetPngSize(png, side, side);
  std::string raw;
  raw.reserve(size_t{1} + size_t(side) * (size_t(side) * 3 + 1));
  std::uint32_t state = 777;
  for (int y = 0; y < side; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < side * 3; ++x) raw += static_cast<char>((state = state * 1664525 + 1013904223) >> 24);
  }
  uLongf size = compressBound(raw.size());
  std::string deflated(size, '\0');
  compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 0);
  deflated.resize(size);
  raw.clear();
  raw.shrink_to_fit();
  auto chunk = [&](const char* type, const std::string& data) {
    for (int i = 0; i < 4; ++i) png += static_cast<char>(data.size() >> (24 - 8 * i));
    std::string body = std::string(type, 4) + data;
    png += body;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size());
    for (int i = 0; i < 4; ++i) png += static_cast<char>(crc >> (24 - 8 * i));
  };
  for (size_t at = 0; at < deflated.size(); at += 1 << 30) chunk("IDAT", deflated.substr(at, 1 << 30));
  chunk("IEND", "");
  return png + std::string(tail, 'x');
}

// A real JPEG of `width` x `height`, encoded row by row, colours subsampled
// as cameras do, baseline or progressive.
std::string PhotoJpeg(int width, int height, bool progressive) {
  auto gradient = [&](int y, std::uint8_t* row) {
    for (int x = 0; x < width; ++x, row += 3)
      row[0] = static_cast<std::uint8_t>(x * 255 / width), row[1] = static_cast<std::uint8_t>(y * 255 / height),
      row[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
  };
  return MakeJpegRows(width, height, 3, JCS_RGB, gradient, progressive ? JpegScans::kProgressive : JpegScans::kOne, 2, 90);
}

// An ordinary PNG photo-like picture: gradients, 8-bit RGB.
std::string PhotoPng(int width, int height) {
  std::vector<std::uint8_t> rgb(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
      p[0] = static_cast<std::uint8_t>(x * 255 / width), p[1] = static_cast<std::uint8_t>(y * 255 / height);
      p[2] = static_cast<std::uint8_t>((x / 7 + y / 5) & 0xFF);
    }
  return MakePng({width, height, PNG_COLOR_TYPE_RGB, 8, rgb});
}

// A lossless WebP with transparency: a soft disc on a clear ground.
std::string DiscWebP(int width, int height) {
  std::vector<std::uint8_t> rgba(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
      const double dx = x - width / 2.0, dy = y - height / 2.0, r = std::min(width, height) / 2.0;
      p[0] = 200, p[1] = static_cast<std::uint8_t>(y * 255 / height), p[2] = 40;
      p[3] = dx * dx + dy * dy < r * r ? 255 : 0;
    }
  return MakeWebP(width, height, rgba, true);
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// What a load and an export cost, the program and its decoding child apart.
struct Usage {
  int status = -1;  // 0 written, 1 refused, other: ended otherwise
  double seconds = 0, program_cpu = 0, child_cpu = 0;
  long program_kib = 0, child_kib = 0;
  char message[512] = {};
};

double Cpu(const rusage& u) {
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Loads `picture` and exports it as tessarine-export does, in a process of
// its own (the program), whose decoding children are this benchmark itself.
Usage Export(const Env& env, const fs::path& picture, const fs::path& output, bool fit_modern) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const auto started = std::chrono::steady_clock::now();
  const pid_t program = fork();
  if (program == 0) {
    Usage usage;
    {
      PuzzleDocument document(env);
      document.Start();
      const DocumentResult loaded = document.Load(picture.string());
      AnsiString said =
          loaded.outcome == DocumentResult::Outcome::kEmptied ? EInvalidGraphic::InvalidBitmap().Message() : loaded.Said();
      if (said.empty() && fit_modern) {
        document.Fit();
        document.Options.page = PageKind::kModern;
        document.Options.grid = 6;
      }
      if (said.empty()) said = document.Export(output.string()).Said();
      usage.status = said.empty() ? 0 : 1;
      if (!said.empty()) std::snprintf(usage.message, sizeof usage.message, "%s", AnsiToUtf8(said).c_str());
    }
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    usage.program_cpu = Cpu(self), usage.child_cpu = Cpu(children);
    usage.program_kib = self.ru_maxrss, usage.child_kib = children.ru_maxrss;
    (void)!write(fds[1], &usage, sizeof usage);
    _exit(0);
  }
  close(fds[1]);
  Usage usage;
  if (read(fds[0], &usage, sizeof usage) != static_cast<ssize_t>(sizeof usage)) usage.status = -1;
  close(fds[0]);
  int status = 0;
  waitpid(program, &status, 0);
  usage.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return usage;
}

}  // namespace

int main(int argc, char** argv) {
  const Env& env = StartProgram(argc, argv);
  const fs::path work = fs::temp_directory_path() / ("tessarine-hostile-" + std::to_string(getpid()));
  fs::create_directories(work);
  mkfifo((work / "pipe.jpg").c_str(), 0600);
  // A 32-bit bitmap of 600 MB within the pixel limit, all but its header a
  // hole in the file: with its raster beyond the memory bound.
  Write(work / "sparse-600mb.bmp", SparseBmpHeader(12247, 12247, 32));
  if (truncate((work / "sparse-600mb.bmp").c_str(), static_cast<off_t>(BmpFileSize(12247, 12247, 32))) != 0) return 2;
  // The crafted files the test reads too, then files only a load shows:
  // a FIFO, the sparse bitmap and ordinary large pictures.
  std::vector<Case> cases;
  for (const HostileFile& h : HostileFiles()) cases.push_back({h.name, h.file, h.bytes, h.outcome});
  using H = HostileFile;
  const std::vector<Case> own = {
      {"FIFO", "pipe.jpg", nullptr, H::kRefused},
      {"JPEG: baseline 12247 x 12247", "baseline-150mp.jpg", [] { return PhotoJpeg(12247, 12247, false); }, H::kLoads},
      {"JPEG: progressive photo 12247 x 8165", "progressive-100mp.jpg", [] { return PhotoJpeg(12247, 8165, true); },
       H::kLoads},
      {"BMP: 12247 x 12247 32-bit, 600 MB (sparse)", "sparse-600mb.bmp", nullptr, H::kRefused},
      {"PNG: photo 6000 x 4000", "photo-24mp.png", [] { return PhotoPng(6000, 4000); }, H::kLoads},
      {"WebP: 8660 x 5774 lossless with alpha", "disc-50mp.webp", [] { return DiscWebP(8660, 5774); }, H::kLoads},
      {"JPEG: noise 11500^2 q100, fit, 6 x 6", "noise-11500.jpg", [] { return NoiseJpeg(11500); }, H::kLoads, true},
      {"PNG: noise 12247^2 stored, 100 MB tail, fit, 6 x 6", "noise-tail.png",
       [] { return StoredNoisePng(12247, size_t{100} << 20); }, H::kLoads, true},
  };
  cases.insert(cases.end(), own.begin(), own.end());
  bool ok = true;
  std::printf("%-48s %9s %7s %8s %8s %7s %7s  %s\n", "file", "size", "wall s", "prog s", "child s", "prog M",
              "child M", "result");
  for (const Case& c : cases) {
    const fs::path picture = work / c.file, output = work / ("out-" + c.file + ".htm");
    if (c.make) Write(picture, c.make());
    const Usage run = Export(env, picture, output, c.fit_modern);
    const bool written = fs::exists(output.parent_path() / output.stem());
    const bool refused = run.status == 1 && !written && run.message[0];
    const bool as_expected = c.outcome == H::kAtTheChildsLimit ? run.status == 0 || refused
                             : c.outcome == H::kLoads         ? run.status == 0
                                                              : refused;
    const bool within = run.program_cpu + run.child_cpu <= c.seconds && run.seconds <= c.seconds &&
                        run.program_cpu <= 0.5 && std::max(run.program_kib, run.child_kib) <= kPeakKib;
    ok = ok && as_expected && within;
    auto size = fs::is_regular_file(picture) ? fs::file_size(picture) : 0;
    std::printf("%-48s %9llu %7.2f %8.2f %8.2f %7.0f %7.0f  %s%s%s\n", c.name.c_str(), static_cast<unsigned long long>(size),
                run.seconds, run.program_cpu, run.child_cpu, run.program_kib / 1024.0, run.child_kib / 1024.0,
                run.status == 0 ? "loaded" : run.message, as_expected ? "" : "  << UNEXPECTED", within ? "" : "  << OVER BOUND");
    std::fflush(stdout);
    fs::remove(picture);
    fs::remove_all(output.parent_path() / output.stem());
  }
  fs::remove_all(work);
  return ok ? 0 : 1;
}
