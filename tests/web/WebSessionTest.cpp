// The maker's core run natively: the zip it hands the page is one an unzip
// tool accepts, holding the command-line exporter's files byte for byte, and
// a picture is read as the load button reads it.
#include <gtest/gtest.h>

#include <cstdlib>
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
    auto picture = DecodePictureFile(TestEnv(), memory, c.name, c.bytes, &message);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(picture != nullptr, std::string(c.message).empty());
    if (picture) {
      EXPECT_EQ(picture->Width(), 40);
    }
  }
}
