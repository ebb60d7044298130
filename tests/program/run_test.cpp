// The program run as a user runs it: the information screen, the start-up refusals, this
// port's options, and a start that ends at once with the exit report.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "program/banner.h"
#include "program/program.h"
#include "support/run.h"

namespace grapheos {
namespace {

using testsupport::RunGrapheos;

// The bell character written ahead of start-up refusals.
const std::string kBell = "\x07";

// The three heading lines before every start-up message. The title is "Grapheoscope" on the
// information screen and out-of-memory refusal, and "GRAPHEOS" on adapter and graphics-start
// errors.
std::string Banner(const std::string& title) {
  return title + " by Prof. Eino Varta, (Ver. 1.0) 6-Nov-93\n" +
         "Faculty of Zentrics, University of Korvala, Norvania\n"
         "InterNet email address: varta@zentrics.korvala.nv\n";
}

const std::string kUsage =
    "Usage: GRAPHEOS [/r(ecord)[filename]] [/s(ilent)]\n"
    "   or  GRAPHEOS ?\n";

// The whole information screen, byte for byte: banner, blank line, usage, blank line, description.
std::string InformationScreen() {
  return Banner("Grapheoscope") + "\n" + kUsage + "\n" +
         "GRAPHEON is a graphics system for displaying and demonstrating equations of\n"
         "two variables (that is lines) on an x and y coordinate plane. In particular,\n"
         "the system has been developed for graphical presentation of small linear\n"
         "programming problems, but it is suitable for other line-drawing applications,\n"
         "too.\n"
         "\n"
         "The system has it own command language. First call GRAPHEON. The screen will\n"
         "be divided into two parts, the drawing window, and the command window at the\n"
         "bottom of the screen. To draw a line, say 2x + 3y = 6, type the command li\n"
         "2,3,6 and the line will be drawn. There are many other graphics commands, and\n"
         "a number of calculation commands, as well. The commands can also be entered\n"
         "from a file such as OPTIMA.DRW. To list the commands type ? or help. For a\n"
         "full description of the commands, see the document GRDOCS.INF.\n"
         "\n"
         "To run GRAPHEOS your computer must have a EGA or VGA graphics adapter.\n"
         "The system applies sixteen-color EGA graphics.\n";
}

// Banner, bell, blank line, then the refusal naming the adapter. The bell comes even with /s,
// since the switches are not read yet.
std::string AdapterRefusal(const std::string& name) {
  return Banner("GRAPHEOS") + kBell + "\n" +
         "Program aborted: The graphics adapter on your computer is " + name + ".\n" +
         "This program uses EGA graphics, and requires an EGA or VGA adapter.\n";
}

// Opens with a line end, then usage and the offending parameter. The bell follows only when no /s
// came before that parameter.
std::string InvalidParameter(const std::string& p, bool beep) {
  return "\n" + kUsage + "\nInvalid parameter " + p + "\n" + (beep ? kBell : "");
}

// The whole of standard output after a normal end: the exit report, no line end after it.
bool IsExitReport(const std::string& out) {
  // Matched against the whole output, so any text before it or a line end after it fails. Days run
  // 1 to 31 and hours 00 to 23, including the elapsed hours.
  static const std::regex report(
      " DATE: (Sun|Mon|Tue|Wed|Thu|Fri|Sat)-([1-9]|[12][0-9]|3[01])-"
      "(January|February|March|April|May|June|July|August|September|October|November|"
      "December)-[0-9]{4} ([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]"
      "   ELAPSED: ([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]\\.[0-9][0-9]");
  return std::regex_match(out, report);
}

// A headless run whose keys quit at the first prompt.
std::vector<std::string> QuitAtOnce(std::vector<std::string> parameters = {}) {
  // The test-harness options come first; the program's own parameters are appended after them.
  std::vector<std::string> args = {"--headless", "--keys", "quit{Enter}"};
  args.insert(args.end(), parameters.begin(), parameters.end());
  return args;
}

TEST(InformationScreen, QuestionMarkAloneWritesItToStandardOutput) {
  const auto r = RunGrapheos({"--headless", "?"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, InformationScreen());
}

TEST(InformationScreen, OpensNoDisplay) {
  // No usable video driver and no --headless: the screen must still come, with nothing else.
  const auto r = RunGrapheos({"?"}, {}, {"SDL_VIDEODRIVER=no-such-driver", "DISPLAY=",
                                          "WAYLAND_DISPLAY="});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, InformationScreen());
  EXPECT_EQ(r.err, "");
}

TEST(InformationScreen, ShownEvenWithoutSuitableAdapter) {
  const auto r = RunGrapheos({"--headless", "?"}, {}, {"GRAPHEOS_ADAPTER=CGA"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, InformationScreen());
}

TEST(InformationScreen, QuestionMarkWithOthersStartsNormally) {
  // "?" together with any other parameter does not ask for the information screen; the run starts.
  // params[1] names the case.
  for (const auto& params : std::vector<std::vector<std::string>>{{"?", "/s"}, {"?", "?"}}) {
    const auto r = RunGrapheos(QuitAtOnce(params));
    EXPECT_EQ(r.exitCode, 0) << params[1];
    EXPECT_TRUE(IsExitReport(r.out)) << r.out;
  }
}

TEST(AdapterCheck, RefusesAdaptersThatCannotShowEga) {
  const struct {
    const char* adapter;
    const char* name;
  } cases[] = {
      {"CGA", "CGA"}, {"MCGA", "MCGA"}, {"EGAMono", "EGAMono"}, {"HercMono", "HercMono"},
      {"-2", "NO GRAPHICS"}, {"1", "CGA"}, {"10", "PC3270"},
  };
  // Numeric values name adapters too: -2 is shown as NO GRAPHICS, 1 as CGA and 10 as PC3270. Every
  // refusal still ends with exit code 0.
  for (const auto& c : cases) {
    // The switches are not read yet: /s does not silence it, /x is never reported.
    const auto r = RunGrapheos({"--headless", "/s", "/x"}, {},
                               {std::string("GRAPHEOS_ADAPTER=") + c.adapter});
    EXPECT_EQ(r.exitCode, 0) << c.adapter;
    EXPECT_EQ(r.out, AdapterRefusal(c.name)) << c.adapter;
  }
}

TEST(AdapterCheck, AcceptsEgaClassAdapters) {
  // Only these adapter values let the run reach the prompt and quit with the exit report.
  for (const char* adapter : {"EGA", "EGA64", "VGA", "IBM8514"}) {
    const auto r = RunGrapheos(QuitAtOnce(), {}, {std::string("GRAPHEOS_ADAPTER=") + adapter});
    EXPECT_EQ(r.exitCode, 0) << adapter;
    EXPECT_TRUE(IsExitReport(r.out)) << adapter << ": " << r.out;
  }
}

// Without any display the adapter is reported as none found, and the run is refused.
TEST(AdapterCheck, NoDisplayIsNoGraphics) {
  const auto r = RunGrapheos({}, {}, {"SDL_VIDEODRIVER=no-such-driver", "DISPLAY=",
                                      "WAYLAND_DISPLAY="});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, AdapterRefusal("NO GRAPHICS"));
}

// An adapter that passes the check but a window that cannot open: the graphics start fails.
TEST(GraphicsStart, FailureShowsBannerAndErrorText) {
  // Here the switches have been read, so /s drops the bell, unlike the adapter refusal.
  for (bool silent : {false, true}) {
    const auto r = RunGrapheos(silent ? std::vector<std::string>{"/s"} : std::vector<std::string>{},
                               {}, {"GRAPHEOS_ADAPTER=VGA", "SDL_VIDEODRIVER=no-such-driver",
                                    "DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(r.exitCode, 0);
    const std::string head = Banner("GRAPHEOS") + (silent ? "" : kBell) + "\nGraphics init error: ";
    EXPECT_EQ(r.out.substr(0, head.size()), head) << r.out;
    // At least one character of error text before the final line end.
    ASSERT_GT(r.out.size(), head.size() + 1) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
    // The first line end after the head is the last byte, so the error text is exactly one line.
    EXPECT_EQ(r.out.find('\n', head.size()), r.out.size() - 1) << "one line of error text";
  }
}

TEST(CommandLine, InvalidParameterShowsUsage) {
  const struct {
    std::vector<std::string> params;
    const char* shown;
    bool beep;
  } cases[] = {
      {{"/x"}, "/x", true},
      {{"/X"}, "/X", true},
      {{"/s", "/x"}, "/x", false},
      {{"/x", "/s"}, "/x", true},
      {{"/silent", "/Quiet", "/y"}, "/Quiet", false},
      {{"/r", "/"}, "/", true},
  };
  // --headless is put first so only the program's parameters differ between cases.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.params.begin(), c.params.end());
    const auto r = RunGrapheos(args);
    EXPECT_EQ(r.exitCode, 0) << c.shown;
    EXPECT_EQ(r.out, InvalidParameter(c.shown, c.beep)) << c.shown;
  }
}

TEST(Memory, NeedsMoreThanTheScreenRecordAndItsMargin) {
  // 12194 bytes available is refused and 12195 starts, so the memory check needs more than 12194.
  const auto refused = RunGrapheos(QuitAtOnce(), {}, {"GRAPHEOS_MAXAVAIL=12194"});
  EXPECT_EQ(refused.exitCode, 0);
  EXPECT_EQ(refused.out, Banner("Grapheoscope") + kBell + "\nOUT OF MEMORY\n");

  // The /s switch is read before the memory check, so the refusal loses its bell.
  const auto silent = RunGrapheos(QuitAtOnce({"/s"}), {}, {"GRAPHEOS_MAXAVAIL=12194"});
  EXPECT_EQ(silent.out, Banner("Grapheoscope") + "\nOUT OF MEMORY\n");

  const auto started = RunGrapheos(QuitAtOnce(), {}, {"GRAPHEOS_MAXAVAIL=12195"});
  EXPECT_EQ(started.exitCode, 0);
  EXPECT_TRUE(IsExitReport(started.out)) << started.out;
}

TEST(Options, HelpAndVersion) {
  // The help text must mention every option and program parameter.
  const auto help = RunGrapheos({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* word : {"--headless", "--keys", "--keys-file", "--screenshot", "--scale",
                           "--fullscreen", "--run", "/r", "/s", "?"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  const auto version = RunGrapheos({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "grapheos 1.0\n");
}

TEST(Options, BadOptionsEndWithCodeTwo) {
  // Unknown options, options missing their value, scales that are zero, not a number or followed
  // by junk, an unreadable keys file, and --keys given twice. All must end with code 2, empty
  // standard output and a "grapheos: " message on standard error.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--headless", "--nope", "/s"},
      {"--keys"},
      {"--scale", "0"},
      {"--scale", "x"},
      {"--scale", "3x"},
      {"--headless", "--keys-file", "no-such-file.keys"},
      {"--keys", "a", "--keys", "b"},
      {"--screenshot"},
      {"--run"},
  };
  for (const auto& args : cases) {
    const auto r = RunGrapheos(args);
    const std::string shown = args[0] + " " + args.back();
    EXPECT_EQ(r.exitCode, 2) << shown;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_NE(r.err.find("grapheos: "), std::string::npos) << shown << ": " << r.err;
  }
  const auto unknown = RunGrapheos({"--bogus"});
  EXPECT_NE(unknown.err.find("--bogus"), std::string::npos);
}

TEST(Options, KeysFromAFile) {
  // The keys file name is relative to the run's directory dir.
  const std::string dir = testsupport::MakeTempDir();
  testsupport::WriteFile(dir + "/quit.keys", "quit\n");
  const auto r = RunGrapheos({"--headless", "--keys-file", "quit.keys"}, dir);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(IsExitReport(r.out)) << r.out;
}

TEST(NormalRun, EndsWithTheExitReportAndNothingAfterIt) {
  const auto r = RunGrapheos(QuitAtOnce());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(IsExitReport(r.out)) << "[" << r.out << "]";
}

// The screen at the first prompt: title line, frame, dividing line, prompt and cursor block.
class StartScreen : public ::testing::Test {
 protected:
  // Takes the picture at the first wait for a key, so it shows the start screen before quit.
  void SetUp() override {
    dir_ = testsupport::MakeTempDir();
    // The shot at the first wait for a key; a run that never waits leaves the end-of-run one.
    const auto r = RunGrapheos(
        {"--headless", "--keys", "{Shot first.png}quit{Enter}", "--screenshot", "end.png"}, dir_);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(testsupport::ReadPng(dir_ + "/first.png", picture_) ||
                testsupport::ReadPng(dir_ + "/end.png", picture_));
    ASSERT_EQ(picture_.width, platform::kScreenWidth);
    ASSERT_EQ(picture_.height, platform::kScreenHeight);
  }

  // A glyph of the 8 x 8 font drawn in yellow on black with its top-left pixel at (x, y).
  void ExpectGlyph(unsigned char ch, int x, int y) {
    for (int row = 0; row < 8; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        // Each font row is one byte, most significant bit leftmost. Pixel values are palette
        // indices, 14 for the glyph and 0 for the background.
        const bool set = platform::kFont8x8[ch][row] & (0x80 >> bit);
        ASSERT_EQ(picture_.at(x + bit, y + row), set ? 14 : 0)
            << "'" << ch << "' pixel (" << x + bit << ", " << y + row << ")";
      }
    }
  }

  std::string dir_;
  testsupport::Picture picture_;
};

TEST_F(StartScreen, TitleLineFillsPixelRowsZeroToSeven) {
  // Glyph i of the title starts at x = 1 + 8i on pixel rows 0 to 7. Column 0 and everything right
  // of the text must stay black.
  const Text title = TitleLineText(AuthorName());
  for (std::size_t i = 0; i < title.size(); ++i) {
    ExpectGlyph(static_cast<unsigned char>(title[i]), 1 + 8 * static_cast<int>(i), 0);
  }
  // With an 80-character title, end is 641, past the 640-pixel width, so the inner loop checks
  // nothing.
  const int end = 1 + 8 * static_cast<int>(title.size());
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(picture_.at(0, y), 0) << y;
    for (int x = end; x < platform::kScreenWidth; ++x) ASSERT_EQ(picture_.at(x, y), 0) << x << "," << y;
  }
}

TEST_F(StartScreen, FrameAndDividingLine) {
  // Yellow lines at y = 8 (top), 332 (divider) and 349 (bottom), and columns 0 and 639 from y = 8
  // down.
  for (int x = 0; x < 640; ++x) {
    ASSERT_EQ(picture_.at(x, 8), 14) << "top edge x=" << x;
    ASSERT_EQ(picture_.at(x, 332), 14) << "dividing line x=" << x;
    ASSERT_EQ(picture_.at(x, 349), 14) << "bottom edge x=" << x;
  }
  for (int y = 8; y < 350; ++y) {
    ASSERT_EQ(picture_.at(0, y), 14) << "left edge y=" << y;
    ASSERT_EQ(picture_.at(639, y), 14) << "right edge y=" << y;
  }
}

TEST_F(StartScreen, PromptAndCursorBlockAloneInTheCommandWindow) {
  // The command window's inner viewport starts at (1, 333); column c at x = 8c + 1.
  ExpectGlyph('>', 2, 333);
  for (int y = 333; y <= 348; ++y) {
    for (int x = 1; x <= 638; ++x) {
      // The prompt occupies x 2 to 9 and y 333 to 340 and is checked by ExpectGlyph. The cursor
      // block is x 10 to 17 and y 334 to 339. Every other inner pixel must be black.
      const bool prompt = x >= 2 && x <= 9 && y <= 340;
      const bool cursor = x >= 10 && x <= 17 && y >= 334 && y <= 339;
      if (prompt) continue;
      ASSERT_EQ(picture_.at(x, y), cursor ? 14 : 0) << "(" << x << ", " << y << ")";
    }
  }
}

}  // namespace
}  // namespace grapheos
