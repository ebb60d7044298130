// Recording durability: a session of 100 typed commands killed with SIGKILL at random moments
// must always leave a recording that is an exact prefix of the accepted commands, in whole
// lines. Every line is on disk when its command finishes, so a kill loses at most the command
// that was running.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/run.h"

namespace {

using Clock = std::chrono::steady_clock;

// Starts the program in `dir` with its output thrown away; returns the child's id.
pid_t Start(const std::vector<std::string>& args, const std::string& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    std::string exe = GRAPHEOS_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return status;
}

std::string ReadIfThere(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  std::fclose(f);
  return testsupport::ReadFile(path);
}

TEST(Durability, KilledSessionLeavesAPrefixOfWholeLines) {
  // 100 accepted commands of several kinds, each recorded as one line.
  std::string keys;
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) {
    std::string typed, recorded;
    switch (i % 5) {
      case 0: typed = "li " + std::to_string(i % 7 + 1) + ",3,6"; break;
      case 1: typed = "ci 0,0," + std::to_string(i % 9 + 1); break;
      case 2: typed = "lb 1,1,Line " + std::to_string(i); break;
      case 3: typed = "ik " + std::string(i % 2 ? "red" : "green"); break;
      default: typed = "gr"; break;
    }
    recorded = typed;
    for (char& c : recorded) {
      if (c == ',') c = ' ';
    }
    keys += typed + "{Enter}";
    lines.push_back(recorded + "\r\n");
  }
  keys += "quit{Enter}";
  std::vector<std::string> prefixes(1);
  for (const std::string& line : lines) prefixes.push_back(prefixes.back() + line);

  const std::string dir = testsupport::MakeTempDir();
  const std::string recording = dir + "/tmp.drw";
  const std::vector<std::string> args = {"--headless", "--keys", keys, "/r"};

  // An uncut run records everything; its length sets the range of the kills.
  const auto start = Clock::now();
  const int status = Wait(Start(args, dir));
  const auto full = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(ReadIfThere(recording), prefixes.back());

  std::mt19937 random(20240607);
  std::uniform_int_distribution<long> delay(0, full.count() * 6 / 5);
  std::vector<int> seen(prefixes.size(), 0);
  for (int run = 0; run < 200; ++run) {
    std::remove(recording.c_str());
    const long micros = delay(random);
    const pid_t pid = Start(args, dir);
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
    kill(pid, SIGKILL);
    Wait(pid);
    const std::string text = ReadIfThere(recording);
    std::size_t k = 0;
    while (k < prefixes.size() && prefixes[k] != text) ++k;
    ASSERT_LT(k, prefixes.size()) << "run " << run << ", killed after " << micros
                                  << " us: not a prefix of whole lines:\n" << text;
    ++seen[k];
  }
  int cut = 0;
  for (std::size_t k = 1; k + 1 < seen.size(); ++k) cut += seen[k];
  RecordProperty("runs_cut_inside_the_session", cut);
}

}  // namespace
