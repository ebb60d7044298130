// A command file as a lecture: batch runs that pass their pauses, slides at every pause,
// pictures at 4:3 (--zoom), the handout PDF, rejected lines named FILE:LINE, and the exit
// report's line end on a terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/run.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;
using testsupport::DifferingPixels;
using testsupport::MakeTempDir;
using testsupport::Picture;
using testsupport::ReadFile;
using testsupport::ReadPng;
using testsupport::RunGrapheos;
using testsupport::WriteFile;

const std::string kSteps = GRAPHEOS_SOURCE_DIR "/examples/steps.drw";

// A folder holding a copy of the steps example.
std::string StepsFolder() {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/steps.drw", ReadFile(kSteps));
  return dir;
}

Picture Png(const std::string& path) {
  Picture p;
  EXPECT_TRUE(ReadPng(path, p)) << path;
  return p;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Runs a shell command and returns its standard output.
std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(BatchPauses, PassWithoutKeysAndGiveThePictureOfOneKeyPerPause) {
  const std::string dir = StepsFolder();
  const auto batch = RunGrapheos(
      {"--headless", "--keys", "", "--run", "steps.drw", "--screenshot", "batch.png"}, dir);
  EXPECT_EQ(batch.exitCode, 0) << batch.err;
  EXPECT_EQ(batch.err, "");
  // Keys that remain are still taken first: two keys, then the third pause passes.
  const auto keyed = RunGrapheos(
      {"--headless", "--keys", "  ", "--run", "steps.drw", "--screenshot", "keyed.png"}, dir);
  EXPECT_EQ(keyed.exitCode, 0) << keyed.err;
  const Picture reference = Png(GRAPHEOS_SOURCE_DIR "/tests/data/examples/steps.png");
  std::string first;
  EXPECT_EQ(DifferingPixels(Png(dir + "/batch.png"), reference, &first), 0) << first;
  EXPECT_EQ(DifferingPixels(Png(dir + "/keyed.png"), reference, &first), 0) << first;
}

TEST(BatchPauses, HelpPagesOfTheFilePassButOtherWaitsStillEndTheRun) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/h.drw", "help\nad 7,7\n");
  auto run = RunGrapheos({"--headless", "--run", "h.drw", "--screenshot", "h.txt"}, dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(dir + "/h.txt"), ">ad 7,7\nSum = 14.00000\n");
  // The overwrite question of an existing recording file is no pause: the script runs out.
  WriteFile(dir + "/rec.drw", "nw\n");
  run = RunGrapheos({"--headless", "--keys", "", "--run", "h.drw", "/rrec.drw"}, dir);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("key script exhausted"), std::string::npos) << run.err;
  // Outside a batch a pause waits for its key as always.
  run = RunGrapheos({"--headless", "--keys", "ld h{Enter}pa{Enter}"}, dir);
  EXPECT_EQ(run.exitCode, 3);
}

TEST(Slides, OneAtEveryPauseAndTheLastEqualsTheScreenshot) {
  const std::string dir = StepsFolder();
  // {Shot} at each pause gives the screen the slide of that pause must hold.
  const auto run = RunGrapheos({"--headless", "--keys", "{Shot k1.png} {Shot k2.png} {Shot k3.png} ",
                                "--run", "steps.drw", "--slides", "s-%02d.png", "--screenshot",
                                "end.png"},
                               dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (int k = 1; k <= 3; ++k) {
    const std::string slide = dir + "/s-0" + std::to_string(k) + ".png";
    EXPECT_EQ(ReadFile(slide), ReadFile(dir + "/k" + std::to_string(k) + ".png")) << slide;
  }
  EXPECT_EQ(ReadFile(dir + "/s-04.png"), ReadFile(dir + "/end.png"));
  EXPECT_FALSE(Exists(dir + "/s-05.png"));
  EXPECT_FALSE(Exists(dir + "/s-00.png"));
}

TEST(Slides, HelpPagesMakeNoneAndTextSlidesHoldTheCommandWindow) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/f.drw", "help\nad 1,2\npa\nad 3,4\n");
  const auto run = RunGrapheos({"--headless", "--run", "f.drw", "--slides", "%d.txt"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(dir + "/1.txt"), ">pa\nPause: Press any key\n");
  EXPECT_EQ(ReadFile(dir + "/2.txt"), ">ad 3,4\nSum = 7.00000\n");
  EXPECT_FALSE(Exists(dir + "/3.txt"));
}

TEST(Options, SlidePatternsZoomsAndHandoutsAreChecked) {
  const std::vector<std::vector<std::string>> refused = {
      {"--slides", "s.png"},        {"--slides", "s-%d-%d.png"}, {"--slides", "s-%s.png"},
      {"--slides", "s-%d.bmp"},     {"--slides", "%1$d.png"},    {"--slides", "s-%d"},
      {"--zoom", "0"},              {"--zoom", "9"},             {"--zoom", "2x"},
      {"--zoom", ""},               {"--handout", ""},           {"--slides"},
  };
  for (auto args : refused) {
    args.insert(args.begin(), {"--headless", "--keys", "quit{Enter}"});
    const auto run = RunGrapheos(args);
    EXPECT_EQ(run.exitCode, 2) << args[3];
    EXPECT_EQ(run.out, "") << args[3];
  }
  const std::vector<std::string> accepted[] = {
      {"--slides", "a%%b-%03d.png"}, {"--slides", "%u.txt"}, {"--zoom", "1"}, {"--zoom", "8"}};
  for (auto args : accepted) {
    args.insert(args.begin(), {"--headless", "--keys", "quit{Enter}"});
    EXPECT_EQ(RunGrapheos(args).exitCode, 0) << args[3] << " " << args[4];
  }
}

// Each row of the screen N times, each column the screen column under its centre.
TEST(Zoom, EveryPictureIsTheScreenAtFourThirds) {
  struct Case {
    int zoom;
    int width;
    int height;
  };
  const Case cases[] = {{2, 933, 700}, {3, 1400, 1050}, {5, 2333, 1750}, {8, 3733, 2800}};
  const std::string dir = StepsFolder();
  auto run = RunGrapheos({"--headless", "--keys", "{Shot plain.png}   ", "--run", "steps.drw",
                          "--screenshot", "plain-end.png"},
                         dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Picture plain = Png(dir + "/plain.png");
  const Picture plainEnd = Png(dir + "/plain-end.png");
  ASSERT_EQ(plain.width, 640);
  ASSERT_EQ(plain.height, 350);
  for (const Case& c : cases) {
    const std::string z = std::to_string(c.zoom);
    run = RunGrapheos({"--headless", "--keys", "{Shot z.png}", "--run", "steps.drw", "--zoom", z,
                       "--screenshot", "end.png", "--slides", "s%d.png"},
                      dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::pair<std::string, const Picture*> pictures[] = {
        {"z.png", &plain}, {"s1.png", &plain}, {"end.png", &plainEnd}, {"s4.png", &plainEnd}};
    for (const auto& [name, screen] : pictures) {
      const Picture p = Png(dir + "/" + name);
      ASSERT_EQ(p.width, c.width) << name << " at zoom " << z;
      ASSERT_EQ(p.height, c.height) << name << " at zoom " << z;
      int wrong = 0;
      for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
          const int sx = static_cast<int>((2L * x + 1) * 640 / (2L * p.width));
          wrong += p.at(x, y) != screen->at(sx, y / c.zoom);
        }
      }
      EXPECT_EQ(wrong, 0) << name << " at zoom " << z;
    }
  }
}

TEST(Handout, OnePagePerSlideWithNameStepAndTheStageComments) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/talk.drw",
            "! First stage: the axes.\n"
            "nw\n"
            "  ! indented, still a comment line\n"
            "ax ! a comment after a command is no caption\n"
            "pa\n"
            "! Second stage: a line.\n"
            "li 2,3,6\n"
            "pa\n"
            "! The end: \x81" "ber alles.\n");   // code page 437 u-umlaut
  const auto run = RunGrapheos({"--headless", "--run", "talk.drw", "--handout", "talk.pdf"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string pdf = dir + "/talk.pdf";
  EXPECT_NE(Capture("pdfinfo " + pdf).find("Pages:           3"), std::string::npos);
  std::vector<std::string> pages;
  for (int page = 1; page <= 3; ++page) {
    pages.push_back(Capture("pdftotext -layout -f " + std::to_string(page) + " -l " +
                            std::to_string(page) + " " + pdf + " -"));
  }
  struct Expect {
    int page;
    std::string text;
    bool shown;
  };
  const Expect expects[] = {
      {1, "talk.drw", true},
      {1, "Step 1 of 3", true},
      {1, "First stage: the axes.", true},
      {1, "indented, still a comment line", false},
      {1, "a comment after a command", false},
      {1, "Second stage", false},
      {2, "Step 2 of 3", true},
      {2, "Second stage: a line.", true},
      {2, "First stage", false},
      {3, "Step 3 of 3", true},
      {3, "The end: \xC3\xBC" "ber alles.", true},
  };
  for (const Expect& e : expects) {
    EXPECT_EQ(pages[e.page - 1].find(e.text) != std::string::npos, e.shown)
        << "page " << e.page << ": " << e.text << "\n" << pages[e.page - 1];
  }
  EXPECT_EQ(pages[0].find("!"), std::string::npos) << pages[0];
}

// The picture is placed 48 points from the left, 77 from the top, 499 wide at 4:3. Rendered at
// 400 dpi, where a screen pixel is a block of more than four page pixels each way, the page
// pixel at the centre of each block holds that pixel's colour, and the inside of the picture
// holds nothing but the sixteen colours: no smoothing.
struct HandoutPicture {
  Picture screen;       // the colour at the centre of each screen pixel's block
  int unmatched = -1;   // page pixels inside the picture that are none of the sixteen colours
};

HandoutPicture RenderHandoutPicture(const std::string& dir, const std::string& pdf, int page) {
  HandoutPicture result;
  const double scale = 400.0 / 72;
  const int left = static_cast<int>(48 * scale), top = static_cast<int>(77 * scale);
  const int width = static_cast<int>(499 * scale), height = static_cast<int>(499 * 0.75 * scale);
  const std::string n = std::to_string(page);
  const int status = std::system(("pdftoppm -r 400 -png -f " + n + " -l " + n +
                                  " -singlefile -x " + std::to_string(left) + " -y " +
                                  std::to_string(top) + " -W " + std::to_string(width) + " -H " +
                                  std::to_string(height) + " " + dir + "/" + pdf + " " + dir +
                                  "/page")
                                     .c_str());
  EXPECT_EQ(status, 0) << pdf << " page " << page;
  // pdftoppm writes RGB: ReadPng matches it against the sixteen colours (255: none).
  Picture rendered;
  if (status != 0 || !ReadPng(dir + "/page.png", rendered)) return result;
  result.unmatched = 0;
  for (int y = 4; y < rendered.height - 4; ++y) {
    for (int x = 4; x < rendered.width - 4; ++x) result.unmatched += rendered.at(x, y) > 15;
  }
  result.screen = Picture{kScreenWidth, kScreenHeight,
                          std::vector<std::uint8_t>(kScreenWidth * kScreenHeight)};
  for (int sy = 0; sy < kScreenHeight; ++sy) {
    for (int sx = 0; sx < kScreenWidth; ++sx) {
      const int x = static_cast<int>((48 + (sx + 0.5) * 499 / 640) * scale) - left;
      const int y = static_cast<int>((77 + (sy + 0.5) * 499 * 0.75 / 350) * scale) - top;
      result.screen.index[static_cast<std::size_t>(sy) * kScreenWidth + sx] =
          static_cast<std::uint8_t>(rendered.at(x, y));
    }
  }
  return result;
}

TEST(Handout, ThePictureKeepsSharpPixels) {
  const std::string dir = StepsFolder();
  const auto run = RunGrapheos({"--headless", "--run", "steps.drw", "--handout", "h.pdf"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const HandoutPicture page = RenderHandoutPicture(dir, "h.pdf", 4);
  EXPECT_EQ(page.unmatched, 0);
  std::string first;
  EXPECT_EQ(DifferingPixels(page.screen,
                            Png(GRAPHEOS_SOURCE_DIR "/tests/data/examples/steps.png"), &first),
            0)
      << first;
}

// A page shows its own slide, however the stages change the screen: one that adds to the
// picture, one that changes nothing, one that clears it, one that paints over it in other
// colours (black over the yellow segment among them) and a last one that fills it all.
TEST(Handout, EveryPageShowsItsSlide) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/talk.drw",
            "nw\nax\nli 2,3,6\npa\n"
            "ik red\nci 1,1,2\npo 2,2\npa\n"
            "pa\n"
            "cl\nik yellow\nsg -3,-3, 3,3\npa\n"
            "ik blue\nbr 1,1,3\nik black\nci 0,0,1\nik white\nlb 5,5,Optimum\npa\n"
            "ik green\nli 1,-1,0\nfi 4,1\n");
  const auto run = RunGrapheos(
      {"--headless", "--run", "talk.drw", "--slides", "s-%d.png", "--handout", "talk.pdf"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (int page = 1; page <= 6; ++page) {
    const HandoutPicture shown = RenderHandoutPicture(dir, "talk.pdf", page);
    EXPECT_EQ(shown.unmatched, 0) << "page " << page;
    std::string first;
    EXPECT_EQ(DifferingPixels(shown.screen,
                              Png(dir + "/s-" + std::to_string(page) + ".png"), &first),
              0)
        << "page " << page << ": " << first;
  }
}

TEST(Pictures, SlidesAndHandoutsThatCannotBeWrittenEndWithExitCodeOne) {
  const std::string dir = StepsFolder();
  const std::vector<std::string> cases[] = {
      {"--slides", "missing/s%d.png"},
      {"--handout", "missing/h.pdf"},
  };
  for (auto args : cases) {
    const std::string what = args[0];
    args.insert(args.begin(), {"--headless", "--run", "steps.drw", "--screenshot", "end.png"});
    std::filesystem::remove(dir + "/end.png");
    const auto run = RunGrapheos(args, dir);
    EXPECT_EQ(run.exitCode, 1) << what;
    EXPECT_NE(run.err.find("grapheos: cannot write"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("missing/"), std::string::npos) << run.err;
    EXPECT_TRUE(Exists(dir + "/end.png")) << "the run went on: " << what;
    EXPECT_NE(run.out.find("ELAPSED"), std::string::npos) << what;
  }
}

TEST(BatchRun, RejectedLineIsNamedAsFileAndLine) {
  struct Case {
    std::string file;
    std::string runName;   // as given to --run
    std::string err;
  };
  const Case cases[] = {
      {"sg 0,0,3,3\nli 0,0,1\nci 1,1,1\n", "bad.drw", "bad.drw:2: Division by zero\n"},
      {"! comment\n\n   \nnw\nfoo 1\n", "bad.drw", "bad.drw:5: Unknown command (? for help)\n"},
      {"nw\r\npa\r\nli 1,2\r\n", "bad", "bad.drw:3: Syntax for ax+by=c: li a,b,c\n"},
      {"ik nocolour\n", "./bad.drw", "./bad.drw:1: Unknown color nocolour\n"},
      {"li 1,x,3\n", "bad.drw", "bad.drw:1: Error in parameter(s)\n"},
      {"ld other\n", "bad.drw", "bad.drw:1: Unknown command (? for help)\n"},
  };
  for (const Case& c : cases) {
    const std::string dir = MakeTempDir();
    WriteFile(dir + "/bad.drw", c.file);
    const auto run = RunGrapheos({"--headless", "--run", c.runName}, dir);
    EXPECT_EQ(run.exitCode, 1) << c.file;
    EXPECT_EQ(run.err, c.err) << c.file;
  }
  // A file read by ld at the prompt keeps its rejections on the screen only.
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/bad.drw", "li 0,0,1\n");
  const auto typed = RunGrapheos({"--headless", "--keys", "ld bad{Enter}quit{Enter}"}, dir);
  EXPECT_EQ(typed.exitCode, 0);
  EXPECT_EQ(typed.err, "");
}

// Runs the program with its standard output on a pseudo-terminal and returns what it wrote.
std::string RunOnTerminal(const std::vector<std::string>& args) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(GRAPHEOS_EXE));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(GRAPHEOS_EXE, argv.data());
    _exit(127);
  }
  std::string out;
  char buffer[1024];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;   // EIO once the program has ended
    out.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  return out;
}

TEST(ExitReport, EndsItsLineOnATerminalOnly) {
  const std::vector<std::string> args = {"--headless", "--keys", "quit{Enter}"};
  const std::string terminal = RunOnTerminal(args);
  ASSERT_NE(terminal.find("ELAPSED: "), std::string::npos) << terminal;
  // The terminal turns the line end into CR LF.
  EXPECT_EQ(terminal.substr(terminal.size() - 2), "\r\n") << terminal;
  EXPECT_EQ(terminal.find("\n"), terminal.size() - 1) << "one line end, after the report";
  const auto redirected = RunGrapheos(args);
  EXPECT_NE(redirected.out.back(), '\n');
  // A batch that ends at a rejected line writes its report the same way.
  const std::string dir = MakeTempDir();
  WriteFile(dir + "/bad.drw", "foo\n");
  const std::string batch = RunOnTerminal({"--headless", "--run", dir + "/bad.drw"});
  EXPECT_EQ(batch.substr(batch.size() - 2), "\r\n") << batch;
}

}  // namespace
