// Pictures decoded in a child process: the raster comes back whole through
// shared memory, the reader's refusals come back as they are, and the
// child's own hard limits on CPU time and memory hold when the readers'
// estimates let a file through.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/graphics/PictureDecoding.h"
#include "platform/sysutils/Exceptions.h"
#include "platform/sysutils/FileSystem.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/SwitchedFileSystem.h"
#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"

namespace {

// What the job's result says: "" for a picture, else the refusal.
std::string Refusal(const std::unique_ptr<DecodeJob>& job) {
  try {
    job->Wait(-1);
    job->Result();
  } catch (const Exception& e) {
    return AnsiToUtf8(e.Message());
  }
  return "";
}

std::string Refusal(PictureFormat format, const std::string& path) {
  try {
    return Refusal(StartDecoding(format, path, size_t{1} << 30));
  } catch (const Exception& e) {
    return AnsiToUtf8(e.Message());
  }
}

}  // namespace

TEST(ChildDecoding, TheRasterComesBackWholeLargeOrSmall) {
  TempDir dir;
  for (const auto& [width, height] : {std::pair{1200, 900}, std::pair{7, 5}}) {
    SCOPED_TRACE(width);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) rgb.insert(rgb.end(), {std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y)});
    const std::string file = MakeBmp({40, width, -height, 24, 0, {}, {}, [&] {
                                        std::string rows;
                                        const int stride = (width * 3 + 3) / 4 * 4;
                                        for (int y = 0; y < height; ++y) {
                                          std::string row(stride, '\0');
                                          for (int x = 0; x < width; ++x)
                                            for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<char>(rgb[(y * width + x) * 3 + 2 - c]);
                                          rows += row;
                                        }
                                        return rows;
                                      }()});
    std::ofstream(dir / "p.bmp", std::ios::binary) << file;
    auto job = StartDecoding(PictureFormat::kBmp, dir / "p.bmp", size_t{1} << 30);
    ASSERT_TRUE(job->Wait(-1));
    const std::unique_ptr<TBitmap> bitmap = job->Result().whole;
    ASSERT_EQ(bitmap->Width(), width);
    ASSERT_EQ(bitmap->Height(), height);
    for (int y = 0; y < height; ++y)
      ASSERT_TRUE(std::equal(rgb.begin() + y * width * 3, rgb.begin() + (y + 1) * width * 3, bitmap->ScanLine(y))) << y;
    bitmap->SetPixel(0, 0, clYellow);  // the program's to change
    EXPECT_EQ(bitmap->Pixel(0, 0), clYellow);
  }
}

TEST(ChildDecoding, TheReadersRefusalsComeBackAsTheyAre) {
  TempDir dir;
  std::ofstream(dir / "damaged.jpg", std::ios::binary) << "no picture at all";
  std::ofstream(dir / "text.bmp", std::ios::binary) << "no bitmap either";
  std::ofstream(dir / "huge.png", std::ios::binary) << Fixture("hostile/png-2147483647x1.png");
  EXPECT_EQ(Refusal(PictureFormat::kJpeg, dir / "damaged.jpg"), "JPEG エラー #53");
  EXPECT_EQ(Refusal(PictureFormat::kBmp, dir / "text.bmp"), "ビットマップイメージが不正です");
  EXPECT_EQ(Refusal(PictureFormat::kPng, dir / "huge.png"), "画像が大きすぎます (2147483647 x 1 ピクセル、上限は 150 メガピクセル)");
  // A file that cannot be opened, as the file system says (off the
  // caller's thread: with the result).
  try {
    StartDecoding(PictureFormat::kJpeg, dir / "missing.jpg", 100)->Result();
    ADD_FAILURE();
  } catch (const EFOpenError&) {
  }
}

// Files the estimates let through, decoded under lowered limits: the child
// is ended by its own limit, and the program says which.
TEST(ChildDecoding, TheChildsLimitsHoldWhereTheEstimatesDoNot) {
  TempDir dir;
  // 150 megapixels of 16-bit zeros, within every estimate: seconds of work.
  std::ofstream(dir / "slow.png", std::ios::binary) << ZeroPng(12247, 12247, 16, 6);
  {
    // The clock's limit out of reach: only the CPU limit's signal can end
    // it with the time message, however busy the machine.
    ScopedLimits limits({1, std::uint64_t{1} << 30, 3600});
    EXPECT_EQ(Refusal(PictureFormat::kPng, dir / "slow.png"), "画像の読み込みに時間がかかりすぎます");
  }
  // A 3000 x 3000 bitmap needs its 27 MB file and its 27 MB raster.
  std::ofstream(dir / "big.bmp", std::ios::binary)
      << MakeBmp({40, 3000, 3000, 24, 0, {}, {}, std::string(9000 * 3000, '\x40')});
  {
    ScopedLimits limits({4, std::uint64_t{40} << 20, 3600});
    EXPECT_EQ(Refusal(PictureFormat::kBmp, dir / "big.bmp"), "画像が大きすぎます (読み込みに必要なメモリが上限の 40 MB を超えました)");
  }
  EXPECT_EQ(Refusal(PictureFormat::kBmp, dir / "big.bmp"), "");  // within the real bound
}

namespace {

// A file system whose files open only when the test says so: one that
// stopped answering.
class StalledFileSystem final : public SwitchedFileSystem {
 public:
  StalledFileSystem() : SwitchedFileSystem(TestEnv().Files()) {}
  size_t ReadFileInto(const std::string& path, size_t max_bytes, const Place& place) override {
    Stall();
    return SwitchedFileSystem::ReadFileInto(path, max_bytes, place);
  }
  std::optional<NativeFile> OpenForReading(const std::string& path, size_t max_bytes) override {
    Stall();
    return SwitchedFileSystem::OpenForReading(path, max_bytes);
  }
  void Answer() {
    std::lock_guard lock(mutex_);
    answering_ = true;
    answered_.notify_all();
  }
  bool Asked() {
    std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  void Stall() {
    std::unique_lock lock(mutex_);
    asked_ = true;
    answered_.wait(lock, [this] { return answering_; });
  }
  std::mutex mutex_;
  std::condition_variable answered_;
  bool asked_ = false, answering_ = false;
};

// The one decoding child of this process, once it is under way (0 if none
// came).
pid_t OnlyDecodingChild(const std::unique_ptr<DecodeJob>& job) {
  std::vector<pid_t> children;
  Eventually([&] {
    job->Wait(0);
    return !(children = DecodingChildren(getpid())).empty();
  });
  return children.empty() ? 0 : children.front();
}

// A decoding of seconds' work whose child is stopped once it is there (its
// pid 0 if none came): only the job's own means can end it.
struct StoppedDecoding {
  std::unique_ptr<DecodeJob> job;
  pid_t child = 0;
};
StoppedDecoding StartStopped(const TempDir& dir) {
  std::ofstream(dir / "slow.jpg", std::ios::binary) << ArithmeticRepeatedScans(2000, 2000, 20);
  StoppedDecoding started{StartDecoding(PictureFormat::kJpeg, dir / "slow.jpg", size_t{1} << 30)};
  started.child = OnlyDecodingChild(started.job);
  if (started.child) ::kill(started.child, SIGSTOP);
  return started;
}

}  // namespace

// Abandoned, the job is over at once and its child is ended, not left to
// decode.
TEST(ChildDecoding, AbandonedDecodingEndsItsChild) {
  TempDir dir;
  ScopedLimits limits({3600, std::uint64_t{1} << 30, 3600});  // only the abandon can end it
  auto [job, child] = StartStopped(dir);
  ASSERT_NE(child, 0);
  job->Abandon();
  EXPECT_TRUE(job->Wait(0));
  EXPECT_TRUE(Eventually([&] { return Ended(child); })) << "the abandoned child is still there";
}

// The child holds nothing of its program's but its file and its way back:
// a descriptor the program leaves open to children is not among its own.
TEST(ChildDecoding, TheChildHoldsOnlyItsFileAndItsWayBack) {
  TempDir dir;
  std::ofstream(dir / "program's own") << "";
  const int opened = ::open((dir / "program's own").c_str(), O_RDONLY);
  ASSERT_GE(opened, 0);
  const int open_to_children = ::fcntl(opened, F_DUPFD, 50);  // above the child's own, no FD_CLOEXEC
  ::close(opened);
  ASSERT_GE(open_to_children, 50);
  auto [job, child] = StartStopped(dir);
  ASSERT_NE(child, 0);
  std::vector<std::string> held;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/fd"))
    held.push_back(std::filesystem::read_symlink(entry.path()));
  job->Abandon();
  ::close(open_to_children);
  ASSERT_FALSE(held.empty());
  for (const std::string& file : held) EXPECT_EQ(file.find("program's own"), std::string::npos) << "the child holds " << file;
}

// A child that sleeps or is stopped uses no CPU time: the clock ends it,
// with the time message.
TEST(ChildDecoding, AStoppedChildIsEndedByTheClock) {
  TempDir dir;
  ScopedLimits limits({3600, std::uint64_t{1} << 30, 2});
  auto [job, child] = StartStopped(dir);
  ASSERT_NE(child, 0);
  ASSERT_TRUE(Eventually([&] { return job->Wait(0); })) << "the stopped child was never ended by the clock";
  EXPECT_EQ(Refusal(job), "画像の読み込みに時間がかかりすぎます");
  EXPECT_TRUE(Eventually([&] { return Ended(child); })) << "the stopped child is still there";
}

// A file system that stops answering holds no caller: the file is opened
// off its thread, the job can be waited for in steps and abandoned at once,
// and left alone it ends at the clock's limit with the time message.
TEST(ChildDecoding, AFileSystemThatStopsAnsweringHoldsNoCaller) {
  TempDir dir;
  std::ofstream(dir / "p.bmp", std::ios::binary) << MakeBmp({40, 4, 4, 24, 0, {}, {}, std::string(48, 'a')});
  StalledFileSystem stalled;
  {
    auto abandoned = StartDecoding(PictureFormat::kBmp, dir / "p.bmp", 1 << 20, &stalled);
    ASSERT_TRUE(Eventually([&] { return stalled.Asked(); }));
    EXPECT_FALSE(abandoned->Wait(50));  // back, without the file
    abandoned->Abandon();
    EXPECT_TRUE(abandoned->Wait(0));
    ScopedLimits limits({4, std::uint64_t{1} << 30, 1});
    auto timed = StartDecoding(PictureFormat::kBmp, dir / "p.bmp", 1 << 20, &stalled);
    EXPECT_EQ(Refusal(timed), "画像の読み込みに時間がかかりすぎます");
    stalled.Answer();  // the stalled threads end, and close what they opened
  }
  EXPECT_EQ(Refusal(PictureFormat::kBmp, dir / "p.bmp"), "");
}

// The child is ended by its CPU limit only when it has used that CPU time;
// ended otherwise (the kernel's out-of-memory killer, a user), the load is
// refused as stopped, not as slow.
TEST(ChildDecoding, AChildEndedFromElsewhereIsNotCalledSlow) {
  TempDir dir;
  std::ofstream(dir / "slow.jpg", std::ios::binary) << ArithmeticRepeatedScans(2000, 2000, 20);
  for (int signal : {SIGKILL, SIGTERM, SIGSEGV}) {
    SCOPED_TRACE(signal);
    auto job = StartDecoding(PictureFormat::kJpeg, dir / "slow.jpg", size_t{1} << 30);
    std::vector<pid_t> children;
    ASSERT_TRUE(Eventually([&] {
      job->Wait(0);
      return !(children = DecodingChildren(getpid())).empty();
    }));
    ::kill(children.front(), signal);
    EXPECT_EQ(Refusal(job), "画像を読み込めません (読み込みが途中で止まりました)");
  }
}

// The child keeps a process group of its own (a terminal's Ctrl-Z is its
// program's), and it dies with its program, even stopped.
TEST(ChildDecoding, TheChildHasAGroupOfItsOwnAndDiesWithItsProgram) {
  TempDir dir;
  std::ofstream(dir / "slow.jpg", std::ios::binary) << ArithmeticRepeatedScans(2000, 2000, 20);
  const pid_t program = fork();
  if (program == 0) {  // a program that loads the picture and waits
    auto job = StartDecoding(PictureFormat::kJpeg, dir / "slow.jpg", size_t{1} << 30);
    job->Wait(-1);
    _exit(0);
  }
  std::vector<pid_t> children;
  ASSERT_TRUE(Eventually([&] { return !(children = DecodingChildren(program)).empty(); }));
  const pid_t child = children.front();
  // Orphans come to this process, whose group is another of the session's:
  // the child's group is then not orphaned by its program's end, so no
  // SIGHUP of the system's ends it in its stead, and only dying with its
  // program can.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  // Under way: its limits are set, so it has arranged to die with its
  // program, which it does first of all.
  ASSERT_TRUE(Eventually([&] {
    std::ifstream limits("/proc/" + std::to_string(child) + "/limits");
    for (std::string line; std::getline(limits, line);)
      if (line.starts_with("Max cpu time")) return line.find("unlimited") == std::string::npos;
    return false;
  }));
  EXPECT_EQ(getpgid(child), child);
  EXPECT_NE(getpgid(child), getpgid(program));
  ::kill(child, SIGSTOP);
  ASSERT_TRUE(Eventually([&] { return ChildState(child) == 'T'; }));
  ::kill(program, SIGKILL);
  int status = 0;
  waitpid(program, &status, 0);
  EXPECT_TRUE(Eventually([&] { return Ended(child); })) << "the stopped child outlived its program";
  ::kill(child, SIGKILL);  // (should it still be there)
  waitpid(child, &status, 0);
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

namespace {

// The descriptors the program has open now.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// The files of the system, but for one that grows as soon as it is opened
// for a child: by `more` bytes, appended.
class GrowingFileSystem final : public SwitchedFileSystem {
 public:
  explicit GrowingFileSystem(std::string more) : SwitchedFileSystem(TestEnv().Files()), more_(std::move(more)) {}
  std::optional<NativeFile> OpenForReading(const std::string& path, size_t max_bytes) override {
    std::optional<NativeFile> file = SwitchedFileSystem::OpenForReading(path, max_bytes);
    std::ofstream(path, std::ios::binary | std::ios::app) << more_;
    return file;
  }

 private:
  std::string more_;
};

}  // namespace

// A load keeps no descriptor of its own once it is over: not the picture
// file the program opened for its child, not the memory its raster came
// in, not a file that opened only after its load was abandoned.
TEST(ChildDecoding, ALoadLeavesNoDescriptorOpen) {
  TempDir dir;
  std::ofstream(dir / "small.bmp", std::ios::binary) << MakeBmp({40, 4, 4, 24, 0, {}, {}, std::string(48, 'a')});
  // 3 MB of raster: in the memory the child hands over.
  std::ofstream(dir / "large.bmp", std::ios::binary) << MakeBmp({40, 1000, 1000, 24, 0, {}, {}, std::string(3000000, 'b')});
  const int before = OpenDescriptors();
  for (int round = 0; round < 3; ++round)
    for (const char* name : {"small.bmp", "large.bmp"}) {
      auto job = StartDecoding(PictureFormat::kBmp, dir / name, size_t{1} << 30);
      job->Wait(-1);
      EXPECT_NE(job->Result().whole, nullptr) << name;  // taken, and dropped
    }
  EXPECT_EQ(OpenDescriptors(), before);
  StalledFileSystem stalled;
  auto abandoned = StartDecoding(PictureFormat::kBmp, dir / "large.bmp", size_t{1} << 30, &stalled);
  ASSERT_TRUE(Eventually([&] { return stalled.Asked(); }));
  abandoned->Abandon();
  stalled.Answer();  // the file opens now, for no one
  EXPECT_TRUE(Eventually([&] { return OpenDescriptors() == before; })) << OpenDescriptors() << " open, " << before << " before";
}

// The child reads no more than the program allowed when it opened the file:
// a bitmap whose second half came after that is read as cut short.
TEST(ChildDecoding, AFileThatGrowsAfterItWasOpenedIsReadOnlyAsFarAsAllowed) {
  TempDir dir;
  const std::string bitmap = MakeBmp({40, 100, 100, 24, 0, {}, {}, std::string(30000, 'c')});
  const size_t half = bitmap.size() / 2;
  std::ofstream(dir / "p.bmp", std::ios::binary) << bitmap.substr(0, half);
  GrowingFileSystem growing(bitmap.substr(half));
  EXPECT_EQ(Refusal(StartDecoding(PictureFormat::kBmp, dir / "p.bmp", half, &growing)), "ストリームからの読み込みエラー");
  EXPECT_EQ(Refusal(PictureFormat::kBmp, dir / "p.bmp"), "");  // whole now
}

// With few descriptors allowed, a picture loads, or is refused for a reason
// that is true: never as slow.
TEST(ChildDecoding, FewDescriptorsAllowedGiveATrueReason) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's runtime needs descriptors of its own";
  TempDir dir;
  std::ofstream(dir / "small.bmp", std::ios::binary) << MakeBmp({40, 64, 48, 24, 0, {}, {}, std::string(64 * 48 * 3, 'a')});
  for (int allowed : {7, 8, 10, 12}) {
    SCOPED_TRACE(allowed);
    std::string err;
    const int status = RunExporterLimited(allowed, {"--picture", dir / "small.bmp", dir / ("out" + std::to_string(allowed) + ".htm")}, &err);
    if (status != 0) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(err.find("時間がかかりすぎます"), std::string::npos) << err;
      EXPECT_NE(err.find("画像を読み込めません"), std::string::npos) << err;
    }
    if (allowed >= 10) {
      EXPECT_EQ(status, 0) << err;
    }
  }
}

// The library's own allocations failing under the child's address space
// limit give the memory message, not the library's error.
TEST(ChildDecoding, MemoryRunningOutInALibrarySaysMemory) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator ends the process instead of throwing";
  TempDir dir;
  // A progressive JPEG holds all its coefficients while it is read: 3000 x
  // 3000 needs more than its 27 MB raster.
  std::ofstream(dir / "p.jpg", std::ios::binary)
      << MakeJpegRows(3000, 3000, 3, JCS_RGB, [](int y, std::uint8_t* row) {
           for (int x = 0; x < 9000; ++x) row[x] = static_cast<std::uint8_t>((x * 7) ^ y);
         }, JpegScans::kProgressive, 1, 90);
  ScopedLimits limits({4, std::uint64_t{48} << 20, 20});
  EXPECT_EQ(Refusal(PictureFormat::kJpeg, dir / "p.jpg"), "画像が大きすぎます (読み込みに必要なメモリが上限の 48 MB を超えました)");
}

// The heavy work of a large load is the child's, within its limits: it
// reads the file, decodes it and makes the overview the program draws the
// fitted canvas and the sharp board from. The program's own CPU time stays
// small, measured apart from its child's.
TEST(ChildDecoding, TheProgramsOwnShareOfALargeLoadIsSmall) {
  if (kSanitized) GTEST_SKIP() << "CPU figures belong to the program as shipped";
  TempDir dir;
  ASSERT_EQ(std::system(("convert -size 6000x6000 gradient:red-blue -depth 8 " + dir / "large.png").c_str()), 0);
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const pid_t program = fork();
  if (program == 0) {  // the program: what the exporter does, in a process of its own
    RecordingInterface ui;
    TForm1 form{TestEnv()};
    form.DoShow();
    ui.open_answers.push_back(dir / "large.png");
    form.Button4.Click();
    form.MenuFit.Click();
    form.Document.Options.page = PageKind::kModern;
    form.Document.Options.grid = 6;
    ui.save_answers.push_back(dir / "large.htm");
    form.Button1.Click();
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    auto seconds = [](const rusage& u) {
      return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    const double figures[] = {seconds(self), seconds(children), ui.boxes.empty() ? 1.0 : 0.0};
    (void)!write(pipe_fds[1], figures, sizeof figures);
    _exit(0);
  }
  ::close(pipe_fds[1]);
  double figures[3] = {};
  ASSERT_EQ(read(pipe_fds[0], figures, sizeof figures), static_cast<ssize_t>(sizeof figures));
  ::close(pipe_fds[0]);
  waitpid(program, nullptr, 0);
  EXPECT_EQ(figures[2], 1.0) << "the export was refused";
  EXPECT_TRUE(std::filesystem::exists(dir / "large/large36.jpg"));
  EXPECT_LT(figures[0], 0.5) << "the program's own CPU seconds";
  EXPECT_LT(figures[0], figures[1]) << "the program's own CPU seconds against its child's";
}
