// Runs one after the other in one process, with ResetRun between them: the second run leaves
// exactly what the same run leaves in a fresh process (its shots, standard output and error,
// recording and exit code), whatever the first one did and however it ended.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/dos.h"
#include "program/options.h"
#include "program/program.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

struct Session {
  const char* name;
  std::vector<std::string> parameters;   // the system's own
  std::string keys;
  std::string runFile;                    // --run, headless: a batch
  std::string runText;                    // its lines
  std::vector<std::string> shots;         // files the run writes besides the recording
  std::string recording;                  // the /r file, empty without one
};

// Different endings: the abort confirmed in the listing, quit, a batch that ends with its
// file, a batch that ends at a rejected line.
const std::vector<Session> kSessions = {
    {"abort",
     {"/ra.drw"},
     "li 1,1,3{Enter}sc 2,2{Enter}ik red{Enter}{Shot a1.png}di{Enter}{Ctrl-C}{Tab}",
     "",
     "",
     {"a1.png", "a-end.png"},
     "a.drw"},
    {"quit",
     {"/rq.drw"},
     "li 2,3,6{Enter}di{Enter}0{Enter}ci 1,1,2{Enter}xx{Enter}rt{Enter}{Shot q1.png}"
     "rt{Enter}fi 0.5,0.5,3,red{Enter}quit{Enter}",
     "",
     "",
     {"q1.png", "q-end.png"},
     "q.drw"},
    {"batch",
     {"/s"},
     "{Enter}",
     "b.drw",
     "ax5\nik lightblue\nli 1,2,3\npa\nfi 1,1,4\nlb 1,1,corner\nsv 1,1,2,1,-1,0\n",
     {"b-end.png"},
     ""},
    {"rejected",
     {},
     "",
     "r.drw",
     "gr\nli 1,1,2\nbogus 1\nli 3,3,3\n",
     {"r-end.png"},
     ""},
};

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
  std::vector<std::string> files;   // the shots, then the recording
};

// The report's clock is the only thing two runs cannot share.
std::string WithoutClock(const std::string& text) {
  static const std::regex clock(R"( DATE: \S+ \d\d:\d\d:\d\d   ELAPSED: \d\d:\d\d:\d\d\.\d\d)");
  return std::regex_replace(text, clock, " DATE: (clock)");
}

std::string EndShot(const Session& s) { return s.shots.back(); }

// Collects what the session left in the folder, and removes it for the next run.
void Collect(const Session& s, const std::string& dir, Outcome& outcome) {
  std::vector<std::string> names = s.shots;
  if (!s.recording.empty()) names.push_back(s.recording);
  for (const std::string& name : names) {
    const std::string path = dir + "/" + name;
    outcome.files.push_back(fs::exists(path) ? ReadFile(path) : "(missing)");
    fs::remove(path);
  }
}

Outcome RunFresh(const Session& s, const std::string& dir) {
  std::vector<std::string> args = s.parameters;
  args.insert(args.end(), {"--headless", "--keys", s.keys, "--screenshot", EndShot(s)});
  if (!s.runFile.empty()) args.insert(args.end(), {"--run", s.runFile});
  const testsupport::RunResult r = testsupport::RunGrapheos(args, dir);
  Outcome outcome{r.exitCode, WithoutClock(r.out), r.err, {}};
  Collect(s, dir, outcome);
  return outcome;
}

struct RunEnded {
  int exitCode;
};
[[noreturn]] void ThrowEnd(int exitCode) { throw RunEnded{exitCode}; }

// Standard output and error go to files while a run is in this process.
class CapturedStreams {
 public:
  CapturedStreams() {
    std::fflush(stdout);
    std::cerr.flush();
    for (int fd : {1, 2}) {
      saved_[fd - 1] = dup(fd);
      const int file = open(Path(fd).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(file, fd);
      close(file);
    }
  }
  ~CapturedStreams() { Restore(); }
  std::string Out() { Restore(); return ReadFile(Path(1)); }
  std::string Err() { Restore(); return ReadFile(Path(2)); }

 private:
  static std::string Path(int fd) { return fd == 1 ? "../captured-out" : "../captured-err"; }
  void Restore() {
    std::fflush(stdout);
    std::cerr.flush();
    for (int fd : {1, 2}) {
      if (saved_[fd - 1] < 0) continue;
      dup2(saved_[fd - 1], fd);
      close(saved_[fd - 1]);
      saved_[fd - 1] = -1;
    }
  }
  int saved_[2] = {-1, -1};
};

Outcome RunHere(const Session& s) {
  grapheos::ResetRun();
  grapheos::RunFile = s.runFile;
  grapheos::RunFileThenQuit = true;
  platform::InstallDisplay(platform::MakeHeadlessDisplay(s.keys, false, EndShot(s)));
  Outcome outcome;
  {
    CapturedStreams streams;
    try {
      grapheos::RunProgram(s.parameters);
    } catch (const RunEnded& e) {
      outcome.exitCode = e.exitCode;
    }
    outcome.out = WithoutClock(streams.Out());
    outcome.err = streams.Err();
  }
  Collect(s, ".", outcome);
  return outcome;
}

TEST(RunReset, SecondRunInTheProcessLeavesWhatAFreshProcessLeaves) {
  // One folder for every run: the recording's closing line names its full path.
  const std::string parent = testsupport::MakeTempDir();
  const std::string dir = parent + "/work";
  fs::create_directory(dir);
  for (const Session& s : kSessions) {
    if (!s.runFile.empty()) testsupport::WriteFile(dir + "/" + s.runFile, s.runText);
  }
  std::vector<Outcome> fresh;
  for (const Session& s : kSessions) fresh.push_back(RunFresh(s, dir));

  const fs::path home = fs::current_path();
  fs::current_path(dir);
  dos::SetHaltInterceptor(ThrowEnd);
  for (std::size_t first = 0; first < kSessions.size(); ++first) {
    for (std::size_t second = 0; second < kSessions.size(); ++second) {
      if (first == second) continue;
      SCOPED_TRACE(std::string(kSessions[first].name) + " then " + kSessions[second].name);
      RunHere(kSessions[first]);
      const Outcome again = RunHere(kSessions[second]);
      const Outcome& reference = fresh[second];
      EXPECT_EQ(again.exitCode, reference.exitCode);
      EXPECT_EQ(again.out, reference.out);
      EXPECT_EQ(again.err, reference.err);
      ASSERT_EQ(again.files.size(), reference.files.size());
      for (std::size_t i = 0; i < again.files.size(); ++i) {
        EXPECT_TRUE(again.files[i] == reference.files[i]) << "file " << i << " differs";
      }
    }
  }
  dos::SetHaltInterceptor(nullptr);
  grapheos::ResetRun();
  fs::current_path(home);

  // The sessions do end as their names say, and leave something to compare.
  EXPECT_EQ(fresh[0].exitCode, 0);
  EXPECT_NE(fresh[0].out.find(" DATE: (clock)"), std::string::npos) << fresh[0].out;
  EXPECT_EQ(fresh[0].out.find("ready"), std::string::npos) << fresh[0].out;
  EXPECT_NE(fresh[1].out.find("q.drw ready"), std::string::npos) << fresh[1].out;
  EXPECT_EQ(fresh[1].files.back(), "li 2 3 6\r\nci 1 1 2\r\nfi 0.5 0.5 3 red\r\n");
  EXPECT_EQ(fresh[2].exitCode, 0);
  EXPECT_EQ(fresh[3].exitCode, 1);
  EXPECT_NE(fresh[3].err.find("Unknown command"), std::string::npos) << fresh[3].err;
  for (const Outcome& o : fresh) {
    for (const std::string& f : o.files) EXPECT_NE(f, "(missing)");
  }
}

}  // namespace
