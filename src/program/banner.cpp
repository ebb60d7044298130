// The fixed texts that identify the system: the title line above the drawing window, the
// banner of the information screen and of the start-up refusals, and the information screen.
#include <array>
#include <string_view>

#include "plane/layout.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "program/banner.h"
#include "program/program.h"
#include "program/state.h"

namespace grapheos {

namespace {

constexpr std::string_view kAuthorName = "Eino Varta";   // at most 10 characters
constexpr std::string_view kAuthorEmail = "varta@zentrics.korvala.nv";
constexpr std::string_view kFacultyLine = "Faculty of Zentrics, University of Korvala, Norvania";

// The title line is one row of the 8 x 8 font across the 640-pixel screen.
constexpr std::size_t kTitleLimit = 80;

constexpr std::array<std::string_view, 5> kAboutLines = {
    "GRAPHEON is a graphics system for displaying and demonstrating equations of",
    "two variables (that is lines) on an x and y coordinate plane. In particular,",
    "the system has been developed for graphical presentation of small linear",
    "programming problems, but it is suitable for other line-drawing applications,",
    "too.",
};

constexpr std::array<std::string_view, 7> kUseLines = {
    "The system has it own command language. First call GRAPHEON. The screen will",
    "be divided into two parts, the drawing window, and the command window at the",
    "bottom of the screen. To draw a line, say 2x + 3y = 6, type the command li",
    "2,3,6 and the line will be drawn. There are many other graphics commands, and",
    "a number of calculation commands, as well. The commands can also be entered",
    "from a file such as OPTIMA.DRW. To list the commands type ? or help. For a",
    "full description of the commands, see the document GRDOCS.INF.",
};

constexpr std::array<std::string_view, 2> kAdapterLines = {
    "To run GRAPHEOS your computer must have a EGA or VGA graphics adapter.",
    "The system applies sixteen-color EGA graphics.",
};

}  // namespace

Text AuthorName() { return Text(kAuthorName); }

Text EmailLine() { return "InterNet email address: " + Text(kAuthorEmail); }

Text TitleLineText(std::string_view authorName) {
  Text text = "GRAPHEOSs (Ver " + Text(kVersionText) + ") by Prof. " + Text(authorName) +
              "; University of Korvala, Norvania";
  if (text.size() > kTitleLimit) text.resize(kTitleLimit);
  return text;
}

void WriteTitleLine() {
  SetStandardColor();
  // The whole screen is still the viewport: the title takes pixel rows 0 to 7.
  gfx::OutTextXY(1, 0, TitleLineText(AuthorName()));
}

void WriteBanner(std::string_view title, std::string_view version, std::string_view date) {
  crt::Write(title);
  crt::Write(" by Prof. " + AuthorName());
  crt::Write(", (Ver. ");
  crt::Write(version);
  crt::Write(") ");
  crt::Write(date);
  crt::WriteLn();
  crt::WriteLn(kFacultyLine);
}

void ShowInformationScreen() {
  UseStandardStreams();
  WriteBanner("Grapheoscope", kVersionText, kVersionDate);
  crt::WriteLn(EmailLine());
  crt::WriteLn();
  ShowUsage();
  crt::WriteLn();
  for (std::string_view line : kAboutLines) crt::WriteLn(line);
  crt::WriteLn();
  for (std::string_view line : kUseLines) crt::WriteLn(line);
  crt::WriteLn();
  for (std::string_view line : kAdapterLines) crt::WriteLn(line);
}

}  // namespace grapheos
