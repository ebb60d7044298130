// Runs started the way a hostile or careless user starts them: streams closed, the temporary
// folder broken, the disk full, two runs on one recording, files that are no files, the
// current folder removed, pictures that cannot be written, key scripts that never end. Each
// must end as the system says, never with a crash, a hang, a spoiled recording or a failure
// reported as success.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/run.h"

namespace {

using testsupport::Lower;
using testsupport::MessageRow;
using testsupport::MakeTempDir;
using testsupport::ReadFile;
using testsupport::RunGrapheos;
using testsupport::RunResult;
using testsupport::WriteFile;

const std::string kExe = GRAPHEOS_EXE;

// Runs a shell command line in `dir` (for what a test cannot set up from inside: closed
// streams, a removed current folder, a file size limit); its exit code.
int Shell(const std::string& dir, const std::string& command) {
  const std::string line = "cd '" + dir + "' && " + command;
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// sh with bash as the command processor and a temporary folder that cannot be used: the shell
// starts with its prompt mark, and the run goes on to its normal end.
TEST(HostileStart, ShellWithoutATemporaryFolder) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash";
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/a-file", "x");
  const std::string home = MakeTempDir();
  for (const std::string& tmpdir : std::vector<std::string>{"/nonexistent", "", dir + "/a-file"}) {
    SCOPED_TRACE("TMPDIR=" + tmpdir);
    unlink((dir + "/rec.drw").c_str());
    const RunResult run = RunGrapheos(
        {"--headless", "--keys", "li 2,3,6{Enter}sh{Enter}{Shot sh.txt}exit{Enter}ci 1,1,1{Enter}quit{Enter}",
         "/rrec.drw"},
        dir, {"COMSPEC=", "SHELL=/bin/bash", "TMPDIR=" + tmpdir, "HOME=" + home, "HISTFILE=/dev/null"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("rec.drw ready"), std::string::npos) << run.out;
    EXPECT_NE(ReadFile(dir + "/sh.txt").find("# [QX]\n"), std::string::npos) << ReadFile(dir + "/sh.txt");
    EXPECT_EQ(ReadFile(dir + "/rec.drw"), "li 2 3 6\r\nci 1 1 1\r\n");
  }
}

// Standard streams closed at start: beeps, shot names and messages never reach the recording.
TEST(HostileStart, ClosedStandardStreamsLeaveTheRecordingAlone) {
  const std::string dir = MakeTempDir();
  for (const std::string closing : {"<&-", ">&-", "2>&-", "<&- >&- 2>&-"}) {
    SCOPED_TRACE(closing);
    unlink((dir + "/rec.drw").c_str());
    // xx beeps and is rejected; the script runs out with a message on standard error.
    const int code = Shell(dir, Quoted(kExe) + " --headless /rrec.drw --keys " +
                                    Quoted("li 2,3,6{Enter}xx{Enter}ci 1,1,1{Enter}") + " 2>/dev/null " + closing);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(ReadFile(dir + "/rec.drw"), "li 2 3 6\r\nci 1 1 1\r\n");
  }
}

// A recording that fills its disk (here: the file size limit) ends with its last whole line;
// the half line that did not fit is gone, and recording stops without a word.
TEST(HostileStart, AFullDiskLeavesWholeLines) {
  const std::string dir = MakeTempDir();
  std::string keys;
  for (int i = 0; i < 100; ++i) keys += "li 263,264,1841{Enter}";
  // ulimit -f counts blocks of 1024 bytes (512 in some shells): a limit far below 100 lines.
  const int code = Shell(dir, "trap '' XFSZ; ulimit -f 1 && exec " + Quoted(kExe) +
                                  " --headless /rrec.drw --keys " + Quoted(keys + "rt{Enter}{Shot rt.txt}quit{Enter}") +
                                  " >out.txt");
  EXPECT_EQ(code, 0);
  const std::string recorded = ReadFile(dir + "/rec.drw");
  const std::string line = "li 263 264 1841\r\n";
  ASSERT_GT(recorded.size(), 0u);
  EXPECT_LT(recorded.size(), 100 * line.size());
  EXPECT_EQ(recorded.size() % line.size(), 0u) << recorded.substr(recorded.size() - line.size());
  for (std::size_t at = 0; at + line.size() <= recorded.size(); at += line.size())
    ASSERT_EQ(recorded.substr(at, line.size()), line) << "at " << at;
  EXPECT_EQ(MessageRow(dir + "/rt.txt"), "No recording, use grapheon /r");
  EXPECT_EQ(ReadFile(dir + "/out.txt").find(" ready"), std::string::npos);
}

// A second run that records into the file a first run records into finds it locked: it
// cannot open it, and the first run's lines stay whole. The second run is started from the
// first run's shell, so both surely run at once.
TEST(HostileStart, TwoRunsOnOneRecording) {
  const std::string dir = MakeTempDir();
  struct Case {
    std::string name;
    std::string recording;   // the second run's /r parameter
    std::string keys;        // its keys (an overwrite question comes first)
  };
  const Case cases[] = {
      {"same name", "/rrec.drw", "y{Enter}li 9,9,9{Enter}quit{Enter}"},
      {"another spelling", "/r" + dir + "/./REC.DRW", "y{Enter}li 9,9,9{Enter}quit{Enter}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlink((dir + "/rec.drw").c_str());
    WriteFile(dir + "/second.sh", "#!/bin/sh\n" + Quoted(kExe) + " --headless " + Quoted(c.recording) +
                                      " --keys " + Quoted(c.keys) + " >second.out 2>&1\necho \"exit $?\" >>second.out\n");
    ASSERT_EQ(chmod((dir + "/second.sh").c_str(), 0755), 0);
    const RunResult run = RunGrapheos(
        {"--headless", "--keys", "li 2,3,6{Enter}sh{Enter}ci 1,1,1{Enter}quit{Enter}", "/rrec.drw"}, dir,
        {"COMSPEC=" + dir + "/second.sh"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(dir + "/rec.drw"), "li 2 3 6\r\nci 1 1 1\r\n");
    const std::string second = ReadFile(dir + "/second.out");
    EXPECT_NE(second.find("\nCannot open " + Lower(dir) + "/rec.drw\n"), std::string::npos) << second;
    EXPECT_NE(second.find("exit 0"), std::string::npos) << second;
  }
}

// A read error in a command file stops the run with the run-time error report, even where it
// comes at the very first read (reading this process's memory at address 0 fails).
TEST(HostileFiles, AReadErrorIsNoEndOfFile) {
  const std::string dir = MakeTempDir();
  const RunResult run =
      RunGrapheos({"--headless", "--keys", "ld /proc/self/./mem{Enter}li 2,3,6{Enter}quit{Enter}", "/r"}, dir);
  EXPECT_EQ(run.exitCode, 100) << run.out << run.err;
  EXPECT_NE(run.out.find("Runtime error 100"), std::string::npos) << run.out;
}

// Whatever is not a regular file or a folder (a device, a FIFO, a socket) is refused as the
// device names are, typed or given to --run: reading one could wait or go on for ever.
TEST(HostileFiles, DevicesFifosAndSocketsAreNotAcceptable) {
  const std::string dir = MakeTempDir();
  ASSERT_EQ(mkfifo((dir + "/fifo.drw").c_str(), 0644), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir + "/sock.drw";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::vector<std::string> names = {"fifo", "FIFO.drw", "sock", "/dev/./zero", "/dev/./null"};
  std::string keys;
  for (std::size_t i = 0; i < names.size(); ++i)
    keys += "po 1,1{Enter}ld " + names[i] + "{Enter}{Shot m" + std::to_string(i) + ".txt}";
  const RunResult run = RunGrapheos({"--headless", "--keys", keys + "quit{Enter}", "/r"}, dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string recorded;
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(MessageRow(dir + "/m" + std::to_string(i) + ".txt"), Lower(names[i]) + " not acceptable");
    recorded += "po 1 1\r\n";
  }
  EXPECT_EQ(ReadFile(dir + "/tmp.drw"), recorded);
  for (const std::string name : {"fifo.drw", "/dev/./zero"}) {
    const RunResult batch = RunGrapheos({"--headless", "--run", name}, dir);
    EXPECT_EQ(batch.exitCode, 1) << name;
    EXPECT_EQ(batch.err, name + " not acceptable\n");
  }
  close(sock);
}

// The current folder removed under the run: no name falls back to another folder. The
// recording file cannot be opened, ld finds no file, the listing finds nothing.
TEST(HostileFiles, ARemovedCurrentFolderIsNoOtherFolder) {
  const std::string dir = MakeTempDir();
  const std::string gone = "mkdir gone && cd gone && rmdir ../gone && exec " + Quoted(kExe) + " --headless ";
  EXPECT_EQ(Shell(dir, gone + "/rzz.drw --keys 'li 2,3,6{Enter}quit{Enter}' >" + Quoted(dir + "/out1.txt")), 0);
  EXPECT_EQ(ReadFile(dir + "/out1.txt"), "\nCannot open zz.drw\n\a");
  EXPECT_EQ(Shell(dir, gone + "--keys " +
                           Quoted("ld x{Enter}{Shot " + dir + "/ld.txt}di{Enter}{Enter}{Shot " + dir +
                                  "/di.txt}0{Enter}quit{Enter}") + " >/dev/null"),
            0);
  EXPECT_EQ(MessageRow(dir + "/ld.txt"), "No file x.drw");
  const std::string listing = ReadFile(dir + "/di.txt");
  EXPECT_NE(listing.find("\n   0 files, 0 directories"), std::string::npos) << listing;
}

// A picture that cannot be written, or an information screen that cannot: the message on
// standard error, the run to its end, then exit code 1, unless another code applies.
TEST(HostileOutput, FailuresAreNotReportedAsSuccess) {
  const std::string dir = MakeTempDir();
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string redirect;
    int exitCode;
    std::string message;
    bool runsToItsEnd;   // the recording's closing line is written
  };
  const std::string bad = "/no/such/folder/o.png";
  const std::vector<Case> cases = {
      {"end-of-run shot", {"--headless", "--keys", "li 2,3,6{Enter}quit{Enter}", "--screenshot", bad, "/r"}, "", 1,
       "grapheos: cannot write the shot " + bad, true},
      {"scripted shot", {"--headless", "--keys", "li 2,3,6{Shot " + bad + "}{Enter}quit{Enter}", "/r"}, "", 1,
       "grapheos: cannot write the shot " + bad, true},
      {"batch shot", {"--headless", "--run", "one.drw", "--screenshot", bad, "/r"}, "", 1,
       "grapheos: cannot write the shot " + bad, true},
      {"script runs out too", {"--headless", "--keys", "li 2,3,6{Enter}", "--screenshot", bad}, "", 3,
       "grapheos: cannot write the shot " + bad, false},
      {"information screen", {"?"}, ">/dev/full", 1, "grapheos: cannot write to standard output", false},
      {"exit report", {"--headless", "--keys", "quit{Enter}"}, ">/dev/full", 1,
       "grapheos: cannot write to standard output", false},
  };
  WriteFile(dir + "/one.drw", "li 2,3,6\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string command = Quoted(kExe);
    for (const std::string& a : c.args) command += " " + Quoted(a);
    const int code = Shell(dir, command + " >out.txt 2>err.txt " + c.redirect);
    EXPECT_EQ(code, c.exitCode);
    EXPECT_NE(ReadFile(dir + "/err.txt").find(c.message + "\n"), std::string::npos) << ReadFile(dir + "/err.txt");
    if (c.runsToItsEnd) {
      EXPECT_NE(ReadFile(dir + "/out.txt").find("tmp.drw ready"), std::string::npos);
    }
  }
}

// A key script that never ends is refused when it passes 16 MB, with exit code 2.
TEST(HostileInput, EndlessKeyScriptsAreRefused) {
  const std::string dir = MakeTempDir();
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--keys-file /dev/zero", "grapheos: cannot read the keys file /dev/zero: longer than 16 MB\n"},
      {"</dev/zero", "grapheos: key script on standard input: longer than 16 MB\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Shell(dir, Quoted(kExe) + " --headless " + c.args + " >out.txt 2>err.txt"), 2);
    EXPECT_EQ(ReadFile(dir + "/err.txt"), c.message);
    EXPECT_EQ(ReadFile(dir + "/out.txt"), "");
  }
}

}  // namespace
