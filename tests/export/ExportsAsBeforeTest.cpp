// Every export as it was: the command-line exporter, run over a table of
// inputs (text, every picture format, fitted, framed, both pages at every
// grid, one file, a message, refusals), writes exactly the files and says
// exactly the words recorded in tests/fixtures/exports.txt, which an earlier
// build wrote. A change meant to change what is written records the table
// again:
//   TESSARINE_WRITE_FIXTURE=1 build/tests/tessarine_tests --gtest_filter='ExportsAsBefore.*'
// (TESSARINE_EXPORTER names another exporter to record, or to compare.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/PictureFiles.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// FNV-1a, 64 bits, over a file's bytes: the same everywhere.
std::string Hash(const std::string& bytes) {
  std::uint64_t h = 0xCBF29CE484222325u;
  for (const char c : bytes) h = (h ^ static_cast<std::uint8_t>(c)) * 0x100000001B3u;
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// A picture with detail at every scale, the same every time.
std::vector<std::uint8_t> Pattern(int width, int height, int channels) {
  std::vector<std::uint8_t> samples(static_cast<size_t>(width) * height * channels);
  std::uint32_t state = 7;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      state = state * 1664525 + 1013904223;
      const int noise = static_cast<int>(state >> 28);
      std::uint8_t* p = &samples[(static_cast<size_t>(y) * width + x) * channels];
      p[0] = static_cast<std::uint8_t>((x * 255 / width + noise) & 0xFF);
      if (channels > 1) p[1] = static_cast<std::uint8_t>((y * 255 / height + ((x / 16 + y / 16) % 2) * 60) & 0xFF);
      if (channels > 2) p[2] = static_cast<std::uint8_t>(((x + y) * 3 + noise) & 0xFF);
      if (channels > 3) p[3] = static_cast<std::uint8_t>(x < width / 2 ? 255 : 128);
    }
  return samples;
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The pictures of the table, written into `dir`.
void MakePictures(const TempDir& dir) {
  Write(dir / "photo.jpg", MakeJpeg(900, 600, 3, JCS_RGB, Pattern(900, 600, 3), JpegScans::kOne, 2, 92));
  Write(dir / "turned.jpg", WithExifOrientation(MakeJpeg(500, 300, 3, JCS_RGB, Pattern(500, 300, 3), JpegScans::kOne, 2, 90), 6));
  Write(dir / "small.jpg", MakeJpeg(200, 150, 3, JCS_RGB, Pattern(200, 150, 3), JpegScans::kOne, 2, 90));
  PngLayout png;
  png.width = 700, png.height = 500, png.color_type = PNG_COLOR_TYPE_RGB, png.bit_depth = 8;
  png.samples = Pattern(700, 500, 3);
  Write(dir / "photo.png", MakePng(png));
  Write(dir / "photo.webp", MakeWebP(640, 480, Pattern(640, 480, 4), true));
  BmpLayout bmp{40, 400, 300, 24};
  const std::vector<std::uint8_t> bgr = Pattern(400, 300, 3);
  bmp.pixels.assign(bgr.begin(), bgr.end());  // rows of 1200 bytes: no padding
  Write(dir / "photo.bmp", MakeBmp(bmp));
  Write(dir / "damaged.jpg", "\xFF\xD8\xFF\xE0 this is no jpeg");
  Write(dir / "text.bmp", "no bitmap at all");
  Write(dir / "notes.txt", "a picture of words");
}

struct Case {
  const char* name;
  std::vector<std::string> args;  // "@/" for the pictures' folder
};

const Case kCases[] = {
    {"classic, blank", {}},
    {"classic, text", {"--text", "春夏秋冬"}},
    {"classic, half-width text past the eighth byte", {"--text", "ABCDEFGHIJ"}},
    {"classic, jpeg", {"--picture", "@/photo.jpg"}},
    {"classic, jpeg fitted", {"--picture", "@/photo.jpg", "--fit"}},
    {"classic, jpeg framed", {"--picture", "@/photo.jpg", "--crop", "100,50,400"}},
    {"classic, jpeg turned by exif, fitted, text", {"--picture", "@/turned.jpg", "--fit", "--text", "表"}},
    {"classic, small jpeg", {"--picture", "@/small.jpg"}},
    {"classic, png fitted", {"--picture", "@/photo.png", "--fit"}},
    {"classic, webp", {"--picture", "@/photo.webp"}},
    {"classic, webp fitted", {"--picture", "@/photo.webp", "--fit"}},
    {"classic, bmp and text", {"--picture", "@/photo.bmp", "--text", "AB"}},
    {"classic, bmp fitted", {"--picture", "@/photo.bmp", "--fit"}},
    {"modern 3, text", {"--page", "modern", "--grid", "3", "--text", "春夏秋冬", "--seed", "1"}},
    {"modern 4, text, numbers", {"--page", "modern", "--grid", "4", "--numbers", "--text", "春夏秋冬", "--seed", "2"}},
    {"modern 5, text, one file, message",
     {"--page", "modern", "--grid", "5", "--single-file", "--text", "夏", "--message", "また遊ぼう\n<b>&", "--seed", "3"}},
    {"modern 6, text", {"--page", "modern", "--grid", "6", "--text", "ABCD", "--seed", "4"}},
    {"modern 3, a typed character", {"--page", "modern", "--grid", "3", "--text", "春", "--seed", "5"}},
    {"modern 4, blank", {"--page", "modern", "--grid", "4", "--seed", "6"}},
    {"modern 4, jpeg fitted", {"--page", "modern", "--picture", "@/photo.jpg", "--fit", "--seed", "7"}},
    {"modern 6, jpeg framed, one file",
     {"--page", "modern", "--grid", "6", "--single-file", "--picture", "@/photo.jpg", "--crop", "300,100,500", "--seed", "8"}},
    {"modern 3, png fitted and text", {"--page", "modern", "--grid", "3", "--picture", "@/photo.png", "--fit", "--text", "春", "--seed", "9"}},
    {"modern 5, small jpeg", {"--page", "modern", "--grid", "5", "--picture", "@/small.jpg", "--seed", "10"}},
    {"modern 4, bmp fitted, numbers", {"--page", "modern", "--numbers", "--picture", "@/photo.bmp", "--fit", "--seed", "11"}},
    {"refused: damaged jpeg", {"--picture", "@/damaged.jpg"}},
    {"refused: no bitmap", {"--picture", "@/text.bmp"}},
    {"refused: unknown kind", {"--picture", "@/notes.txt"}},
    {"refused: missing", {"--picture", "@/missing.png"}},
    {"refused: a square outside the picture", {"--picture", "@/photo.jpg", "--crop", "600,0,400"}},
};

// One case's record: its exit status, what it said, and every file it wrote
// (names relative to the output's folder) with its size and hash.
std::string Record(const std::string& exporter, const TempDir& pictures, const Case& c) {
  TempDir out;
  std::vector<std::string> args;
  for (std::string arg : c.args) {
    if (arg.starts_with("@/")) arg = pictures / arg.substr(2);
    args.push_back(arg);
  }
  args.push_back(out / "quiz.htm");
  std::string err;
  const int status = RunExporterAt(exporter, args, &err);
  // The scratch folders' own names are no part of what is said.
  for (const auto& [folder, as] : {std::pair{pictures.path(), std::string("@")}, std::pair{out.path(), std::string("OUT")}})
    for (size_t at = err.find(folder); at != std::string::npos; at = err.find(folder)) err.replace(at, folder.size(), as);
  std::ostringstream line;
  line << "[" << c.name << "] exit " << status << " said \"";
  for (const char ch : err) line << (ch == '\n' ? std::string("\\n") : std::string(1, ch));
  line << "\"";
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(out.path()))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), out.path()).string()] = ReadBytes(entry.path());
  for (const auto& [name, bytes] : files) line << "\n  " << name << " " << bytes.size() << " " << Hash(bytes);
  return line.str();
}

}  // namespace

TEST(ExportsAsBefore, EveryExportOfTheTableIsWhatItWas) {
  const char* other = std::getenv("TESSARINE_EXPORTER");
  const std::string exporter = other ? other : TESSARINE_EXPORT;
  TempDir pictures;
  MakePictures(pictures);
  std::string table;
  for (const Case& c : kCases) table += Record(exporter, pictures, c) + "\n";
  const std::string fixture = std::string(TESSARINE_FIXTURES) + "/exports.txt";
  if (std::getenv("TESSARINE_WRITE_FIXTURE")) {
    std::ofstream(fixture, std::ios::binary) << table;
    GTEST_SKIP() << "recorded " << fixture;
  }
  const std::string before = ReadBytes(fixture);
  // Case by case, for a readable difference.
  std::istringstream was(before), is(table);
  std::string a, b;
  std::vector<std::string> old_cases(1), new_cases(1);
  while (std::getline(was, a)) (a.starts_with("[") ? old_cases.emplace_back(a) : old_cases.back()) += a.starts_with("[") ? "" : "\n" + a;
  while (std::getline(is, b)) (b.starts_with("[") ? new_cases.emplace_back(b) : new_cases.back()) += b.starts_with("[") ? "" : "\n" + b;
  ASSERT_EQ(old_cases.size(), new_cases.size());
  for (size_t i = 1; i < old_cases.size(); ++i) EXPECT_EQ(new_cases[i], old_cases[i]);
}
