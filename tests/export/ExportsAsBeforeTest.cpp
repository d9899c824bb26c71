// Every export as it was: the command-line exporter, run over a table of
// inputs (text, every picture format, fitted, framed, both pages at every
// grid, one file, a message, refusals), writes exactly the files and says
// exactly the words recorded in tests/fixtures/exports.txt, which an earlier
// build wrote. A change meant to change what is written records the table
// again:
//   TESSARINE_WRITE_FIXTURE=1 build/tests/tessarine_tests --gtest_filter='ExportsAsBefore.*'
// (TESSARINE_EXPORTER names another exporter to record, or to compare.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/JpegDecode.h"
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

// A large photo-like picture: soft waves and rings, a few hard edges and a
// little grain, large enough that the modern board, 1440 pixels, may be
// decoded at half scale.
std::vector<std::uint8_t> LargePattern(int side) {
  std::vector<std::uint8_t> samples(static_cast<size_t>(side) * side * 3);
  std::uint32_t state = 11;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      state = state * 1664525 + 1013904223;
      const double grain = static_cast<double>(state >> 30);
      const double r = std::hypot(x - side / 3.0, y - side / 2.0);
      const double edge = ((x / 500 + y / 500) % 2) * 30.0;
      std::uint8_t* p = &samples[(static_cast<size_t>(y) * side + x) * 3];
      p[0] = static_cast<std::uint8_t>(100 + 80 * std::sin(x / 170.0) * std::cos(y / 230.0) + edge + grain);
      p[1] = static_cast<std::uint8_t>(128 + 100 * std::sin((x + y) / 310.0 + std::sin(y / 90.0)) + grain);
      p[2] = static_cast<std::uint8_t>(130 + 80 * std::sin(r / 35.0) + edge / 2 + grain);
    }
  return samples;
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The pictures of the table, written into `dir`.
void MakePictures(const TempDir& dir) {
  Write(dir / "photo.jpg", MakeJpeg(900, 600, 3, JCS_RGB, Pattern(900, 600, 3), JpegScans::kOne, 2, 92));
  Write(dir / "turned.jpg", WithExifOrientation(MakeJpeg(500, 300, 3, JCS_RGB, Pattern(500, 300, 3), JpegScans::kOne, 2, 90), 6));
  Write(dir / "large.jpg", MakeJpeg(3000, 3000, 3, JCS_RGB, LargePattern(3000), JpegScans::kOne, 2, 92));
  Write(dir / "small.jpg", MakeJpeg(200, 150, 3, JCS_RGB, Pattern(200, 150, 3), JpegScans::kOne, 2, 90));
  PngLayout png;
  png.width = 700, png.height = 500, png.color_type = PNG_COLOR_TYPE_RGB, png.bit_depth = 8;
  png.samples = Pattern(700, 500, 3);
  Write(dir / "photo.png", MakePng(png));
  png.interlaced = true;
  Write(dir / "interlaced.png", MakePng(png));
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
    {"classic, large jpeg fitted", {"--picture", "@/large.jpg", "--fit"}},
    {"classic, large jpeg framed", {"--picture", "@/large.jpg", "--crop", "1000,1200,1700"}},
    {"classic, png fitted", {"--picture", "@/photo.png", "--fit"}},
    {"classic, interlaced png framed", {"--picture", "@/interlaced.png", "--crop", "250,20,450"}},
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

// A large picture's modern tiles, which may now be decoded at a smaller
// scale, stay within what the eye cannot tell of the tiles an earlier build
// wrote (tests/fixtures/modern-large): on average at most 2 levels a channel
// apart. Recorded as the table is, with TESSARINE_WRITE_FIXTURE.
TEST(ExportsAsBefore, ALargePicturesModernTilesLookAsTheyDid) {
  const char* other = std::getenv("TESSARINE_EXPORTER");
  const std::string exporter = other ? other : TESSARINE_EXPORT;
  TempDir pictures, out;
  Write(pictures / "large.jpg", MakeJpeg(3000, 3000, 3, JCS_RGB, LargePattern(3000), JpegScans::kOne, 2, 92));
  ASSERT_EQ(RunExporterAt(exporter, {"--page", "modern", "--grid", "3", "--picture", pictures / "large.jpg", "--fit",
                                     "--seed", "12", out / "quiz.htm"}),
            0);
  const std::string fixtures = std::string(TESSARINE_FIXTURES) + "/modern-large";
  std::vector<std::string> tiles;
  for (const auto& entry : fs::directory_iterator(out / "quiz"))
    if (entry.path().extension() == ".jpg") tiles.push_back(entry.path().filename());
  ASSERT_EQ(tiles.size(), 9u);
  if (std::getenv("TESSARINE_WRITE_FIXTURE")) {
    fs::create_directories(fixtures);
    for (const std::string& tile : tiles) fs::copy_file(out / ("quiz/" + tile), fixtures + "/" + tile, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "recorded " << fixtures;
  }
  for (const std::string& tile : tiles) {
    DecodedImage now, before;
    ASSERT_TRUE(DecodeJpegForTest(ReadBytes(out / ("quiz/" + tile)), now)) << tile;
    ASSERT_TRUE(DecodeJpegForTest(ReadBytes(fixtures + "/" + tile), before)) << tile;
    ASSERT_EQ(now.width, before.width) << tile;
    ASSERT_EQ(now.height, before.height) << tile;
    double difference = 0;
    for (size_t i = 0; i < now.rgb.size(); ++i) difference += std::abs(now.rgb[i] - before.rgb[i]);
    EXPECT_LE(difference / now.rgb.size(), 2.0) << tile;
  }
}
