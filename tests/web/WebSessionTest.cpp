// The maker's core run natively: the zip it hands the page is one an unzip
// tool accepts, holding the command-line exporter's files byte for byte, and
// a picture is read as the load button reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/sysutils/MemoryFileSystem.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TestSupport.h"
#include "web/core/WebSession.h"

namespace {

// Every file under `folder`, by its name there, with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      out[std::filesystem::relative(entry.path(), folder).string()] = ReadBytes(entry.path().string());
  return out;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

}  // namespace

TEST(WebSession, TheZipHoldsTheExportersFilesAndUnzipAcceptsIt) {
  MemoryFileSystem memory;
  WebSession session(TestEnv(), memory);
  session.SetText("春夏");
  // 2026-12-16 20:59:58, as the page passes the moment of saving.
  const std::uint16_t date = (2026 - 1980) << 9 | 12 << 5 | 16, time = 20 << 11 | 59 << 5 | 58 / 2;
  ASSERT_TRUE(session.Export("pz", date, time)) << session.TakeMessages();
  EXPECT_EQ(session.DownloadName(), "pz.zip");

  TempDir dir;
  std::ofstream(dir / "pz.zip", std::ios::binary) << session.Download();
  // unzip checks every entry: local header, central directory and CRC-32.
  ASSERT_EQ(Shell("unzip -tq '" + dir / "pz.zip" + "' >/dev/null"), 0);
  ASSERT_EQ(Shell("unzip -q '" + dir / "pz.zip" + "' -d '" + dir / "maker" + "'"), 0);
  ASSERT_EQ(Shell("zipinfo -T '" + dir / "pz.zip" + "' > '" + dir / "times" + "'"), 0);
  std::ifstream times(dir / "times");
  int entries = 0;
  for (std::string line; std::getline(times, line);)
    if (line.find(" pz/") != std::string::npos) {
      ++entries;
      EXPECT_NE(line.find(" 20261216.205958 "), std::string::npos) << line;
    }
  EXPECT_EQ(entries, 1 + 17 + 1);  // the folder, the page, 17 tiles

  ASSERT_EQ(RunExporter({"--text", "春夏", dir / "pz.htm"}), 0);
  const auto made = FilesUnder(dir / "maker/pz"), exported = FilesUnder(dir / "pz");
  EXPECT_EQ(made.size(), 18u);
  EXPECT_TRUE(made == exported);
}

TEST(WebSession, APictureIsReadAsTheLoadButtonReadsIt) {
  MemoryFileSystem memory;
  const std::string jpeg = UniformJpeg(40, 200, 30, 30);
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;  // empty: loaded
  } cases[] = {
      {"photo.jpg", jpeg, ""},
      {"1000012345", jpeg, ""},        // a camera roll's name: the content says JPEG
      {"folder/photo.jfif", jpeg, ""},  // an unknown extension, a folder in the name
      {"photo.jpg", "no picture at all", "JPEG エラー #53."},
      {"notes.txt", "no picture at all", "この形式の画像ファイルは読み込めません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    MadeRenders made;
    auto picture = DecodePictureFile(TestEnv(), memory, c.name, c.bytes, &message, &made);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(picture != nullptr, std::string(c.message).empty());
    if (picture) {
      EXPECT_EQ(picture->Width(), 40);
      std::vector<std::uint8_t> view(kCanvasSide * kCanvasSide * 4);
      EXPECT_FALSE(FirstLook(made, 40, 40, view.data()));  // shown as it is, not framed
    }
  }
}

// What the maker's decoding makes beside a large picture (the centred
// square at the canvas's side, the small copy a drag previews from) shows
// the canvas, and the drag, exactly as the session shows them from the
// picture alone; the page's first look at it too.
TEST(WebSession, WhatTheDecodingMadeBesideShowsWhatThePictureWould) {
  const int width = 2400, height = 1800;
  const std::string jpeg = MakeJpegRows(width, height, 3, JCS_RGB, [](int y, std::uint8_t* row) {
    for (int x = 0; x < width; ++x) {
      row[x * 3] = static_cast<std::uint8_t>(x * 7 + y);
      row[x * 3 + 1] = static_cast<std::uint8_t>((x / 30 + y / 30) % 2 * 200);
      row[x * 3 + 2] = static_cast<std::uint8_t>(y / 7);
    }
  }, JpegScans::kOne, 2, 90);
  auto views = [&](bool with_made) {
    MemoryFileSystem memory;
    std::string message;
    MadeRenders made;
    std::unique_ptr<TBitmap> picture = DecodePictureFile(TestEnv(), memory, "p.jpg", jpeg, &message, &made);
    EXPECT_EQ(message, "");
    if (!picture) return std::vector<std::string>{};
    if (with_made) {
      EXPECT_FALSE(made.sides.empty());
      EXPECT_TRUE(made.preview);
    }
    WebSession session(TestEnv(), memory);
    std::memcpy(session.PictureBuffer(width, height), picture->ScanLine(0), static_cast<size_t>(width) * height * 3);
    if (picture->Overview()) {
      const TBitmap& overview = *picture->Overview();
      std::memcpy(session.OverviewBuffer(overview.Width(), overview.Height(), picture->OverviewFactor()),
                  overview.ScanLine(0), static_cast<size_t>(overview.Width()) * overview.Height() * 3);
    }
    if (with_made) {
      std::memcpy(session.RenderBuffer(), made.sides[0].second->ScanLine(0), kCanvasSide * kCanvasSide * 3);
      std::memcpy(session.PreviewBuffer(made.preview->Width(), made.preview->Height()), made.preview->ScanLine(0),
                  static_cast<size_t>(made.preview->Width()) * made.preview->Height() * 3);
    }
    std::string first_look(kCanvasSide * kCanvasSide * 4, '\0');
    EXPECT_TRUE(FirstLook(made, width, height, reinterpret_cast<std::uint8_t*>(first_look.data())));
    session.UsePicture(with_made ? made.square : SquareFrame{});
    auto view = [&] { return std::string(reinterpret_cast<const char*>(session.View()), kCanvasSide * kCanvasSide * 4); };
    std::vector<std::string> seen{view()};
    // What the page shows while the picture is on its way is what the
    // session shows once it has it.
    if (with_made) {
      EXPECT_TRUE(first_look == seen[0]);
    }
    session.Pointer(0, 100, 100);
    session.Pointer(1, 140, 90);  // a drag: the preview
    seen.push_back(view());
    session.Pointer(2, 140, 90);  // let go: drawn exactly
    seen.push_back(view());
    return seen;
  };
  const std::vector<std::string> made = views(true), plain = views(false);
  ASSERT_EQ(made.size(), 3u);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_NE(made[0], made[1]);  // the drag moved the picture
  for (size_t i = 0; i < made.size(); ++i) EXPECT_TRUE(made[i] == plain[i]) << "view " << i;
}
