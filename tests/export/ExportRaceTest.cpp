// An export racing a process that plants links in the new folder the moment
// it appears: nothing outside the folder is ever written, and an export that
// met a planted link reports the failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TestSupport.h"

namespace {

// Watches `dir` and, as soon as the folder `name` is created in it, plants
// `name/name16.jpg` and `name/name.htm` as links to `victim`.
pid_t StartPlanter(const std::string& dir, const std::string& name, const std::string& victim) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t pid = fork();
  if (pid != 0) {
    close(ready[1]);
    char c;
    if (read(ready[0], &c, 1) != 1) c = 0;
    close(ready[0]);
    return pid;
  }
  close(ready[0]);
  int fd = inotify_init();
  inotify_add_watch(fd, dir.c_str(), IN_CREATE);
  if (write(ready[1], "x", 1) != 1) _exit(1);
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) _exit(1);
    for (char* p = buffer; p < buffer + n;) {
      auto* e = reinterpret_cast<inotify_event*>(p);
      if (e->len && name == e->name) {
        const std::string folder = dir + "/" + name + "/" + name;
        int planted = symlink(victim.c_str(), (folder + "16.jpg").c_str()) == 0;
        planted += symlink(victim.c_str(), (folder + ".htm").c_str()) == 0;
        _exit(planted ? 0 : 2);
      }
      p += sizeof(inotify_event) + e->len;
    }
  }
}

}  // namespace

TEST(ExportRace, PlantedLinksNeverLeadOutsideTheFolder) {
  TempDir dir;
  const std::string victim = dir / "victim.txt";
  std::ofstream(victim) << "keep me";
  int planted_runs = 0;
  for (int run = 0; run < 100; ++run) {
    SCOPED_TRACE(run);
    const std::string name = "race" + std::to_string(run);
    pid_t planter = StartPlanter(dir.path(), name, victim);
    ASSERT_GT(planter, 0);
    std::string err;
    const int status = RunExporter({dir / (name + ".htm")}, &err);
    int planter_status = 0;
    kill(planter, SIGKILL);  // if it never saw the folder
    waitpid(planter, &planter_status, 0);
    ASSERT_EQ(ReadBytes(victim), "keep me");
    const bool link_met = std::filesystem::is_symlink(dir / (name + "/" + name + "16.jpg")) ||
                          std::filesystem::is_symlink(dir / (name + "/" + name + ".htm"));
    if (link_met) {
      ++planted_runs;
      EXPECT_EQ(status, 1);
      EXPECT_NE(err.find("を作成できません"), std::string::npos) << err;
    } else {
      EXPECT_EQ(status, 0) << err;
    }
  }
  // The planter wins the race in most runs; the point is what happens then.
  EXPECT_GT(planted_runs, 0);
}
