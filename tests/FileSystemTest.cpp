#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FaultInjectingFileSystem.h"
#include "tests/TestSupport.h"

TEST(FileSystem, WritesReadsAndCreatesOneLevel) {
  TempDir dir;
  FileSystem& fs = FileSystem::Real();
  EXPECT_TRUE(fs.CreateDir(dir / "a"));
  EXPECT_FALSE(fs.CreateDir(dir / "a"));        // exists
  EXPECT_FALSE(fs.CreateDir(dir / "x/y"));      // parent missing
  fs.WriteFile(dir / "a/f", std::string("a\0b", 3));
  EXPECT_EQ(fs.ReadFile(dir / "a/f", 100), std::string("a\0b", 3));
  fs.WriteFile(dir / "a/f", "z");
  EXPECT_EQ(ReadBytes(dir / "a/f"), "z");
}

TEST(FileSystem, FailuresCarryThePlatformMessages) {
  TempDir dir;
  FileSystem& fs = FileSystem::Real();
  try {
    fs.WriteFile(dir / "missing/f.jpg", "x");
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(AnsiToUtf8(e.Message()), "ファイル " + dir / "missing/f.jpg" + " を作成できません");
  }
  try {
    fs.ReadFile(dir / "none.bmp", 100);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(AnsiToUtf8(e.Message()), "ファイル " + dir / "none.bmp" + " は開けません");
  }
  EXPECT_THROW(fs.ReadFile(dir.path(), 100), EFOpenError);  // a folder
  ASSERT_EQ(mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
  EXPECT_THROW(fs.ReadFile(dir / "pipe.jpg", 100), EFOpenError);  // without waiting for a writer
  EXPECT_THROW(fs.ReadFile("/dev/zero", 100), EFOpenError);
  fs.WriteFile(dir / "big", "0123456789");
  EXPECT_THROW(fs.ReadFile(dir / "big", 9), EOutOfResources);
}

TEST(FaultInjectingFileSystem, FullDiskKeepsWhatFitAndReportsAWriteError) {
  TempDir dir;
  FaultInjectingFileSystem fs(FileSystem::Real());
  fs.FillDiskAfter(5);
  fs.WriteFile(dir / "a", "abc");
  try {
    fs.WriteFile(dir / "b", "defgh");
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_EQ(AnsiToUtf8(e.Message()), "ストリームへの書き込みエラー");
  }
  EXPECT_EQ(ReadBytes(dir / "a"), "abc");
  EXPECT_EQ(ReadBytes(dir / "b"), "de");
  fs.DenyCreate([](const std::string& p) { return p.ends_with("c"); });
  EXPECT_THROW(fs.WriteFile(dir / "c", ""), EFCreateError);
  fs.DenyCreateDir([](const std::string&) { return true; });
  EXPECT_FALSE(fs.CreateDir(dir / "d"));
}
