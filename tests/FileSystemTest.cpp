/*
 * Exercises the real file system and the fault-injecting one inside temporary folders. Failed
 * writes and reads throw, while folder creation reports failure by returning false. CreateDir also
 * has a lasting effect: the folder it made last receives later files written under its path, so
 * the order of calls matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FaultInjectingFileSystem.h"
#include "tests/TestSupport.h"

TEST(FileSystem, WritesReadsAndCreatesOneLevel) {
  TempDir dir;
  FileSystem& fs = FileSystem::Real();
  EXPECT_TRUE(fs.CreateDir(dir / "a"));
  EXPECT_FALSE(fs.CreateDir(dir / "a"));        // exists
  EXPECT_FALSE(fs.CreateDir(dir / "x/y"));      // parent missing
  fs.WriteNewFile(dir / "a/f", std::string("a\0b", 3));
  EXPECT_EQ(fs.ReadFile(dir / "a/f", 100), std::string("a\0b", 3));
  fs.WriteNewFile(dir / "g", "outside the folder made last");
  EXPECT_EQ(ReadBytes(dir / "g"), "outside the folder made last");
}

// Every file is new: one that exists, or a link planted where a file is to
// be created, is left alone and the write fails; a link is never followed.
TEST(FileSystem, NewFilesNeverReplaceOrFollowWhatIsThere) {
  TempDir dir;
  FileSystem& fs = FileSystem::Real();
  const std::string victim = dir / "victim.txt";
  std::ofstream(victim) << "keep me";
  ASSERT_TRUE(fs.CreateDir(dir / "race"));
  ASSERT_EQ(symlink(victim.c_str(), (dir / "race/race16.jpg").c_str()), 0);
  // A dangling link: creating a file through it would bring nowhere into being, which the check
  // after the loop rules out.
  ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "race/race0.jpg").c_str()), 0);
  std::ofstream(dir / "race/race.htm") << "old";
  for (const char* name : {"race16.jpg", "race0.jpg", "race.htm"}) {
    SCOPED_TRACE(name);
    try {
      fs.WriteNewFile(dir / "race/" + name, "new bytes");
      FAIL();
    } catch (const EFCreateError& e) {
      EXPECT_EQ(AnsiToUtf8(e.Message()), "ファイル " + dir / "race/" + name + " を作成できません");
    }
  }
  EXPECT_EQ(ReadBytes(victim), "keep me");
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  EXPECT_EQ(ReadBytes(dir / "race/race.htm"), "old");
}

// The folder made last is held by its descriptor: a link put in its place
// does not take the files elsewhere.
TEST(FileSystem, FilesGoIntoTheFolderMadeLastEvenWhenItsPathChanges) {
  TempDir dir;
  FileSystem& fs = FileSystem::Real();
  ASSERT_TRUE(fs.CreateDir(dir / "quiz"));
  std::filesystem::create_directory(dir / "elsewhere");
  std::filesystem::rename(dir / "quiz", dir / "moved");
  // From here the path quiz leads to elsewhere, while the folder that CreateDir made is reached as
  // moved.
  std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "quiz");
  fs.WriteNewFile(dir / "quiz/quiz1.jpg", "tile");
  EXPECT_EQ(ReadBytes(dir / "moved/quiz1.jpg"), "tile");
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere/quiz1.jpg"));
}

TEST(FileSystem, FailuresCarryThePlatformMessages) {
  TempDir dir;
  FileSystem& fs = FileSystem::Real();
  try {
    fs.WriteNewFile(dir / "missing/f.jpg", "x");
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
  // This device never comes to an end. It is refused at opening, with a different exception from
  // the one for a file over the limit.
  EXPECT_THROW(fs.ReadFile("/dev/zero", 100), EFOpenError);
  fs.WriteNewFile(dir / "big", "0123456789");
  // Ten bytes against a limit of nine: a file that is too large throws instead of coming back cut
  // short.
  EXPECT_THROW(fs.ReadFile(dir / "big", 9), EOutOfResources);
}

TEST(FaultInjectingFileSystem, FullDiskKeepsWhatFitAndReportsAWriteError) {
  TempDir dir;
  FaultInjectingFileSystem fs(FileSystem::Real());
  // The budget is shared by all files written afterwards: a takes three of the five bytes, which
  // leaves two for b, so only "de" of its content arrives.
  fs.FillDiskAfter(5);
  fs.WriteNewFile(dir / "a", "abc");
  try {
    fs.WriteNewFile(dir / "b", "defgh");
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_EQ(AnsiToUtf8(e.Message()), "ストリームへの書き込みエラー");
  }
  EXPECT_EQ(ReadBytes(dir / "a"), "abc");
  EXPECT_EQ(ReadBytes(dir / "b"), "de");
  fs.DenyCreate([](const std::string& p) { return p.ends_with("c"); });
  // The content is empty and needs no room on the full disk, so the exception can come only from
  // the denied creation.
  EXPECT_THROW(fs.WriteNewFile(dir / "c", ""), EFCreateError);
  fs.DenyCreateDir([](const std::string&) { return true; });
  // A denied folder is reported as the real file system reports one, by false and without an
  // exception.
  EXPECT_FALSE(fs.CreateDir(dir / "d"));
}
