// The file system's promises: files written and read, folders made one level
// at a time, new files never replacing or following what is there, the
// platform's messages on failure, and a full disk taking back its file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FaultInjectingFileSystem.h"
#include "tests/support/TestSupport.h"

TEST(FileSystem, WritesReadsAndCreatesOneLevel) {
  TempDir dir;
  FileSystem& fs = TestEnv().Files();
  EXPECT_EQ(fs.CreateDir(dir / "a"), FileError::kNone);
  EXPECT_EQ(fs.CreateDir(dir / "a"), FileError::kExists);
  EXPECT_EQ(fs.CreateDir(dir / "x/y"), FileError::kNoFolder);
  EXPECT_EQ(fs.CreateDir(dir / std::string(300, 'n')), FileError::kBadName);  // longer than a name may be
  fs.WriteNewFile(dir / "a/f", std::string("a\0b", 3));
  EXPECT_EQ(fs.ReadFile(dir / "a/f", 100), std::string("a\0b", 3));
  fs.WriteNewFile(dir / "g", "outside the folder made last");
  EXPECT_EQ(ReadBytes(dir / "g"), "outside the folder made last");
}

// Every file is new: one that exists, or a link planted where a file is to
// be created, is left alone and the write fails; a link is never followed.
TEST(FileSystem, NewFilesNeverReplaceOrFollowWhatIsThere) {
  TempDir dir;
  FileSystem& fs = TestEnv().Files();
  const std::string victim = dir / "victim.txt";
  std::ofstream(victim) << "keep me";
  ASSERT_EQ(fs.CreateDir(dir / "race"), FileError::kNone);
  ASSERT_EQ(symlink(victim.c_str(), (dir / "race/race16.jpg").c_str()), 0);
  ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "race/race0.jpg").c_str()), 0);
  std::ofstream(dir / "race/race.htm") << "old";
  for (const char* name : {"race16.jpg", "race0.jpg", "race.htm"}) {
    SCOPED_TRACE(name);
    try {
      fs.WriteNewFile(dir / "race/" + name, "new bytes");
      FAIL();
    } catch (const EFCreateError& e) {
      EXPECT_EQ(AnsiToUtf8(e.Message()), "ファイル " + dir / "race/" + name + " を作成できません (同じ名前のものがあります)");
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
  FileSystem& fs = TestEnv().Files();
  ASSERT_EQ(fs.CreateDir(dir / "quiz"), FileError::kNone);
  std::filesystem::create_directory(dir / "elsewhere");
  std::filesystem::rename(dir / "quiz", dir / "moved");
  std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "quiz");
  fs.WriteNewFile(dir / "quiz/quiz1.jpg", "tile");
  EXPECT_EQ(ReadBytes(dir / "moved/quiz1.jpg"), "tile");
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere/quiz1.jpg"));
  // Taken back, the file goes from the folder made, and the folder stays
  // where something else stands at its path now.
  std::ofstream(dir / "elsewhere/quiz1.jpg") << "someone else's";
  EXPECT_TRUE(fs.RemoveFile(dir / "quiz/quiz1.jpg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "moved/quiz1.jpg"));
  EXPECT_EQ(ReadBytes(dir / "elsewhere/quiz1.jpg"), "someone else's");
  EXPECT_FALSE(fs.RemoveDir(dir / "quiz"));
  EXPECT_TRUE(std::filesystem::exists(dir / "elsewhere"));
  // Nor is an empty folder of someone else's at that path the one made,
  // though the system would remove it.
  std::filesystem::remove(dir / "quiz");
  std::filesystem::create_directory(dir / "quiz");
  EXPECT_FALSE(fs.RemoveDir(dir / "quiz"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "quiz"));
}

TEST(FileSystem, FailuresCarryThePlatformMessages) {
  TempDir dir;
  FileSystem& fs = TestEnv().Files();
  try {
    fs.WriteNewFile(dir / "missing/f.jpg", "x");
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(AnsiToUtf8(e.Message()), "ファイル " + dir / "missing/f.jpg" + " を作成できません (入れるフォルダーがありません)");
  }
  try {
    fs.ReadFile(dir / "none.bmp", 100);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(AnsiToUtf8(e.Message()), "ファイル " + dir / "none.bmp" + " は開けません");
  }
  EXPECT_THROW(fs.ReadFile(dir.path(), 100), EFOpenError);  // a folder
  ASSERT_EQ(mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
  {
    Deadline limit("a FIFO read as a file, which has no writer");
    EXPECT_THROW(fs.ReadFile(dir / "pipe.jpg", 100), EFOpenError);
  }
  EXPECT_THROW(fs.ReadFile("/dev/zero", 100), EFOpenError);
  fs.WriteNewFile(dir / "big", "0123456789");
  EXPECT_THROW(fs.ReadFile(dir / "big", 9), EOutOfResources);
}

TEST(FaultInjectingFileSystem, AFullDiskTakesBackTheFileItCouldNotWriteAndSaysWhy) {
  TempDir dir;
  FaultInjectingFileSystem fs(TestEnv().Files());
  fs.FillDiskAfter(5);
  fs.WriteNewFile(dir / "a", "abc");
  try {
    fs.WriteNewFile(dir / "b", "defgh");
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_EQ(AnsiToUtf8(e.Message()), "ファイル " + dir / "b" + " を書き込めません (ディスクの空き容量が足りません)");
  }
  EXPECT_EQ(ReadBytes(dir / "a"), "abc");
  EXPECT_FALSE(std::filesystem::exists(dir / "b"));
  fs.WriteNewFile(dir / "c", "de");  // what the failed write took up is free again
  fs.DenyCreate([](const std::string& p) { return p.ends_with("d"); });
  EXPECT_THROW(fs.WriteNewFile(dir / "d", ""), EFCreateError);
  fs.DenyCreateDir([](const std::string&) { return true; }, FileError::kReadOnly);
  EXPECT_EQ(fs.CreateDir(dir / "e"), FileError::kReadOnly);
}
