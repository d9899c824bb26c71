#pragma once
// Test doubles and helpers: a user interface that answers dialogs from a
// queue and records every message, a temporary folder, file reading.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/controls/Dialogs.h"
#include "platform/controls/TApplication.h"
#include "platform/controls/TImage.h"
#include "platform/controls/UserInterface.h"
#include "tests/support/Patience.h"
#include "tests/support/TestEnv.h"

// Built with the address sanitizer: its allocator ends a process whose
// allocation fails instead of throwing, its runtime needs descriptors of its
// own, and its checks cost CPU time: what a test of those says of the
// program holds only for the program as shipped.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

class RecordingInterface final : public UserInterface {
 public:
  struct Box {
    bool error;  // error message box, or the simple message dialog
    AnsiString title;
    AnsiString text;
  };

  std::deque<std::string> save_answers;  // an empty answer cancels
  std::deque<std::string> open_answers;
  std::vector<Box> boxes;
  int forms_closed = 0;
  // Plays the user of a modal window: sets its controls, clicks its buttons.
  std::function<void(TForm&)> on_modal;

  RecordingInterface() {
    Application().SetUserInterface(this);
    Application().Title = "tessarine";
  }
  ~RecordingInterface() override { Application().SetUserInterface(nullptr); }

  bool ExecuteSaveDialog(TSaveDialog& dialog) override { return Answer(save_answers, dialog.FileName); }
  bool ExecuteOpenDialog(TOpenDialog& dialog) override { return Answer(open_answers, dialog.FileName); }
  void ShowMessage(const AnsiString& title, const AnsiString& text) override { boxes.push_back({false, title, text}); }
  void ShowErrorBox(const AnsiString& title, const AnsiString& text) override { boxes.push_back({true, title, text}); }
  void CloseForm(TForm&) override { ++forms_closed; }
  void ShowModal(TForm& form) override {
    if (on_modal) on_modal(form);
  }

  // The texts shown so far, in UTF-8, each marked as error box or message.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const Box& b : boxes) out.push_back((b.error ? "error: " : "message: ") + AnsiToUtf8(b.text));
    return out;
  }

 private:
  static bool Answer(std::deque<std::string>& answers, std::string& file_name) {
    if (answers.empty()) return false;
    std::string answer = answers.front();
    answers.pop_front();
    if (answer.empty()) return false;
    file_name = answer;
    return true;
  }
};

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarine-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A time limit on a step that could block (opening or reading a FIFO):
// should the step take longer than the tests' patience, the program says
// what it waited for and ends with a failure, rather than hanging until
// the suite's own timeout. The limit ends with the scope.
class Deadline {
 public:
  explicit Deadline(std::string what) : watcher_([this, what = std::move(what)] {
      std::unique_lock lock(mutex_);
      if (!ended_.wait_for(lock, Patience(), [this] { return done_; })) {
        std::fprintf(stderr, "timed out after %d s waiting for: %s\n", static_cast<int>(Patience().count()),
                     what.c_str());
        std::fflush(stderr);
        _exit(1);
      }
    }) {}
  ~Deadline() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_one();
    watcher_.join();
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread watcher_;  // last: starts once the rest is made
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The canvas's pixels as bytes; empty for an empty picture.
inline std::vector<std::uint8_t> CanvasBytes(const TImage& image) {
  const TBitmap* b = image.Picture().Bitmap();
  if (!b || b->Empty()) return {};
  return std::vector<std::uint8_t>(b->ScanLine(0), b->ScanLine(0) + size_t(b->Width()) * b->Height() * 3);
}

// The pixels as 0xRRGGBB, row by row.
inline std::vector<std::uint32_t> PixelsRgb(const TBitmap& b) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      TColor c = b.Pixel(x, y);
      out.push_back(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
    }
  return out;
}

// The smallest rectangle holding every pixel that is not white; empty when
// all are white.
inline TRect InkBox(const TBitmap& b) {
  TRect box{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != clWhite)
        box = Rect(std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1));
  return box.Right == 0 ? TRect{} : box;
}

inline std::string Fixture(const std::string& name) { return ReadBytes(std::string(TESSARINE_FIXTURES) + "/" + name); }

// Runs the command-line exporter at `exporter` with `args`, with at most
// `descriptors` open files allowed (0: as is); returns its exit status and
// leaves what it wrote to standard error in `err`.
inline int RunExporterAt(const std::string& exporter, const std::vector<std::string>& args, std::string* err = nullptr,
                         int descriptors = 0) {
  TempDir scratch;
  const std::string err_path = scratch / "stderr";
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    ::close(fd);
    if (descriptors) {
      rlimit limit{static_cast<rlim_t>(descriptors), static_cast<rlim_t>(descriptors)};
      setrlimit(RLIMIT_NOFILE, &limit);
      for (int other = 3; other < 1024; ++other) ::close(other);
    }
    std::vector<char*> argv{const_cast<char*>(exporter.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exporter.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (err) *err = ReadBytes(err_path);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#ifdef TESSARINE_EXPORT
// The program's own exporter, the same way.
inline int RunExporterLimited(int descriptors, const std::vector<std::string>& args, std::string* err = nullptr) {
  return RunExporterAt(TESSARINE_EXPORT, args, err, descriptors);
}

inline int RunExporter(const std::vector<std::string>& args, std::string* err = nullptr) {
  return RunExporterLimited(0, args, err);
}
#endif
