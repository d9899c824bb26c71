#pragma once
// Runs `child` in a process of its own and measures it: wall time, CPU time
// (user and system), peak resident memory, exit status (128 + the signal's
// number when killed). Exec does so for a program and its arguments;
// Median sums up many runs.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

struct Run {
  double seconds = 0;
  double cpu_seconds = 0;
  long peak_kib = 0;
  int status = -1;
  bool ok() const { return status == 0; }
};

template <typename Child>
Run Measure(Child child) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) _exit(child());
  Run run;
  struct rusage usage;
  int status = 0;
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peak_kib = usage.ru_maxrss;
  run.cpu_seconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                    usage.ru_stime.tv_usec / 1e6;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// Runs `args` (the program found as the shell would) as a process of its
// own, with the output stream `silenced` (1 or 2) sent to /dev/null.
inline Run Exec(std::vector<std::string> args, int silenced = 1) {
  return Measure([&] {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    dup2(open("/dev/null", O_WRONLY), silenced);
    execvp(argv[0], argv.data());
    return 127;
  });
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
