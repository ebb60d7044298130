// The command loop and the command table it reads.
#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <string_view>

#include "calculator/calculator.h"
#include "command/command.h"
#include "dosutil/dosutil.h"
#include "plane/layout.h"
#include "plane/plane.h"
#include "platform/crt.h"
#include "platform/session.h"
#include "program/options.h"
#include "program/program.h"
#include "program/shared.h"
#include "program/state.h"

namespace grapheos {

namespace {

// What follows a successful command.
enum class Ending {
  Leave,   // quit or exit: the loop returns
  Clear,   // the message row is cleared for the next prompt
  Keep,    // the message row keeps what the operation left there
};

// How a row treats a command read from a command file.
enum class InFile {
  Runs,       // as typed
  NoMatch,    // the row matches only at the keyboard (a file cannot load another)
  Skipped,    // nothing at all happens, and reading goes on
};

// The state of the loop from its start until quit or exit.
struct CommandLoop {
  Text recall;             // the line Up brings back
  dos::TextFile file;      // the command file while one is active
  bool fileFinished = false;
  bool runFileActive = false;   // the active command file is the --run file
  bool leave = false;
};

// One accepted line on its way through its row.
struct Call {
  const TokenArray& tokens;
  int tokenCount;
  int n;                   // argument count
  const ValueArray& value; // value[0] is argument 1
  CommandLoop& loop;
  const Text& T(int k) const { return tokens[k - 1]; }   // token k, 1-based as Tn
};

using Check = Text (*)(Call&);           // the message of a broken rule; empty when it holds
using Operation = void (*)(Call&);
using Recorded = int (*)(const Call&);   // how many tokens the recorded text holds

struct ArgumentRule {
  int min;
  int max;
};
constexpr int kNoLimit = kMaxTokens;
constexpr ArgumentRule Any{0, kNoLimit};
constexpr ArgumentRule Exactly(int n) { return {n, n}; }
constexpr ArgumentRule AtLeast(int n) { return {n, kNoLimit}; }
constexpr ArgumentRule Between(int min, int max) { return {min, max}; }

template <int K>
int Tokens(const Call&) { return K; }

struct CommandRow {
  std::array<std::string_view, 5> keywords;   // the keyword and its aliases; "" unused
  ArgumentRule arguments;
  std::string_view syntax;                    // shown when the argument rule is broken
  Check check;                                // further checks, or none
  Operation operation;
  Recorded recorded;                          // none: never recorded
  Ending ending;
  InFile inFile = InFile::Runs;
};

bool Within(Real x, Real low, Real high) { return x >= low && x <= high; }

// The interpreter's messages hold at most a text's 255 characters.
void ShowRejection(std::string_view message) {
  Beep();
  ShowMessage(message.substr(0, kTextLimit));
}

// The command table, compared row by row in this order; the first row that matches decides.
const std::array<CommandRow, 38> kCommandTable = {{
    // 1: leave the loop; the program shuts down.
    {{"exit", "quit"}, Any, "", nullptr, [](Call&) {}, nullptr, Ending::Leave},
    // 2
    {{"?", "h", "he", "hel", "help"}, Any, "", nullptr, [](Call&) { ShowHelp(); }, nullptr,
     Ending::Clear},
    // 3
    {{"nw", "new"}, Any, "", nullptr, [](Call&) { NewPlane(); }, Tokens<1>, Ending::Clear},
    // 4
    {{"cl", "clear"}, Any, "", nullptr, [](Call&) { ClearDrawingWindow(); }, Tokens<1>,
     Ending::Clear},
    // 5
    {{"ax", "axes"}, Any, "", nullptr, [](Call&) { AxesCommand(Plane.Ink); }, Tokens<1>,
     Ending::Clear},
    // 6
    {{"ax5", "axes5"}, Any, "", nullptr, [](Call&) { Axes5Command(Plane.Ink); }, Tokens<1>,
     Ending::Clear},
    // 7
    {{"gr", "grid"}, Any, "", nullptr, [](Call&) { GridCommand(Plane.Ink); }, Tokens<1>,
     Ending::Clear},
    // 8
    {{"gr1", "grid1"}, Any, "", nullptr, [](Call&) { PixelGridCommand(Plane.Ink); },
     Tokens<1>, Ending::Clear},
    // 9: a stop line of a command file has been acted on by the reader already.
    {{"st", "stop"}, Any, "", nullptr, [](Call&) {}, nullptr, Ending::Clear},
    // 10
    {{"l2", "line2"}, Exactly(2), "Syntax for y=a+kx: l2 a,k", nullptr,
     [](Call& c) { PlotSlopeLine(c.value[0], c.value[1], Plane.Ink); }, Tokens<3>,
     Ending::Clear},
    // 11
    {{"li", "line"}, Exactly(3), "Syntax for ax+by=c: li a,b,c",
     [](Call& c) -> Text {
       if (std::fabs(c.value[0]) >= 0.001 || std::fabs(c.value[1]) >= 0.001) return {};
       return "Division by zero";
     },
     [](Call& c) { PlotGeneralLine(c.value[0], c.value[1], c.value[2], Plane.Ink); },
     Tokens<4>, Ending::Clear},
    // 12
    {{"br", "bar"}, Exactly(3), "Syntax for bar: br x,y,n", nullptr,
     [](Call& c) { DrawBar(c.value[0], c.value[1], c.value[2], Plane.Ink); }, Tokens<4>,
     Ending::Clear},
    // 13
    {{"po", "point"}, Exactly(2), "Syntax for point: po x,y", nullptr,
     [](Call& c) { DrawPointMarker(c.value[0], c.value[1], Plane.Ink); }, Tokens<3>,
     Ending::Clear},
    // 14
    {{"pi", "pixel"}, Exactly(2), "Syntax for pixel: pi x,y", nullptr,
     [](Call& c) { DrawPixel(c.value[0], c.value[1], Plane.Ink); }, Tokens<3>, Ending::Clear},
    // 15
    {{"ci", "circle"}, Exactly(3), "Syntax for circle: ci x,y,r", nullptr,
     [](Call& c) { DrawCircle(c.value[0], c.value[1], c.value[2], Plane.Ink); }, Tokens<4>,
     Ending::Clear},
    // 16
    {{"tr", "triangle"}, Exactly(3), "Syntax for triangle: tr x,y,r", nullptr,
     [](Call& c) { DrawTriangle(c.value[0], c.value[1], c.value[2], Plane.Ink); }, Tokens<4>,
     Ending::Clear},
    // 17
    {{"ar", "arc"}, Exactly(5), "Syntax for arc: ar x,y,angl1,angl2,r", nullptr,
     [](Call& c) {
       DrawArc(c.value[0], c.value[1], c.value[2], c.value[3], c.value[4], Plane.Ink);
     },
     Tokens<6>, Ending::Clear},
    // 18: the fill colour is token 5, left as text by the conversion.
    {{"fi", "fill"}, Between(2, 4), "Syntax for fill: fi x,y [,p] [,c]",
     [](Call& c) -> Text {
       if (c.n != 4 || IsColorName(c.T(5))) return {};
       return "Unknown color " + c.T(5) + " in fill: fi x,y [,p] [,c]";
     },
     [](Call& c) { FillArea(c.value[0], c.value[1], c.value[2], c.T(5), c.n); },
     [](const Call& c) { return c.tokenCount; }, Ending::Clear},
    // 19: a label is recorded with at most five words.
    {{"lb", "label"}, AtLeast(3), "Syntax for label: lb x,y,text", nullptr,
     [](Call& c) {
       DrawLabel(c.value[0], c.value[1], Plane.Ink, c.tokenCount, c.tokens.data());
     },
     [](const Call& c) { return std::min(c.tokenCount, 8); }, Ending::Clear},
    // 20
    {{"sg", "segment"}, Exactly(4), "Syntax for segment: sg x1,y1,x2,y2", nullptr,
     [](Call& c) { DrawSegment(c.value[0], c.value[1], c.value[2], c.value[3], Plane.Ink); },
     Tokens<5>, Ending::Clear},
    // 21: without an argument token 2 holds 32 blanks, which is no colour.
    {{"ik", "ink"}, Any, "",
     [](Call& c) -> Text {
       if (IsColorName(c.T(2))) return {};
       return "Unknown color " + c.T(2);
     },
     [](Call& c) {
       Plane.Ink = c.T(2);
       ClearRow(1);
       if (!Program.CommandFileActive) ReportInkColor(c.T(2));
     },
     Tokens<2>, Ending::Keep},
    // 22: the factors are checked before they change.
    {{"sc", "scale", "scaling"}, Exactly(2), "Syntax for scaling factors: sc fx,fy",
     [](Call& c) -> Text {
       if (Within(c.value[0], 0.001, 100000) && Within(c.value[1], 0.001, 100000)) return {};
       return "Scaling out of range";
     },
     [](Call& c) {
       SetScaling(c.value[0], c.value[1]);
       ClearRow(1);
       if (!Program.CommandFileActive) WriteAt(1, 0, "Scaling factors set to " + c.T(2) + "," + c.T(3));
     },
     Tokens<3>, Ending::Keep},
    // 23
    {{"or", "origin"}, Exactly(2), "Syntax for origin: or xp,yp",
     [](Call& c) -> Text {
       if (Within(c.value[0], 0, 1500) && Within(c.value[1], 0, 1000)) return {};
       return "Origin out of bounds [0,0]..[1500,1000]";
     },
     [](Call& c) { SetOrigin(c.value[0], c.value[1], Plane.Ink); }, Tokens<3>, Ending::Clear},
    // 24: the lower bound is 1, though the message names 0.
    {{"no", "notch", "notching"}, Exactly(2), "Syntax for notching: no xp,yp",
     [](Call& c) -> Text {
       if (Within(c.value[0], 1, 500) && Within(c.value[1], 1, 500)) return {};
       return "Notching out of bounds [0,0]..[500,500]";
     },
     [](Call& c) { SetNotching(c.value[0], c.value[1], Plane.Ink); }, Tokens<3>,
     Ending::Clear},
    // 25: only at the keyboard; the file is opened by the check.
    {{"ld", "load"}, Between(0, 1), "Syntax for loading: ld filename",
     [](Call& c) -> Text {
       Text name;
       switch (OpenCommandFile(c.tokenCount, c.tokens, c.loop.file, name)) {
         case 0: platform::SetTitleDetail(name); return {};
         case 1: return "No filename";
         case 2: return name + " not acceptable";
         case 3: return "No file " + name;
         default: return Program.RecordingFileName + " in use";
       }
     },
     [](Call& c) {
       Program.CommandFileActive = true;
       c.loop.fileFinished = false;
     },
     nullptr, Ending::Clear, InFile::NoMatch},
    // 26
    {{"eq", "equation"}, Exactly(4), "Syntax for equation: eq x1,y1,x2,y2", nullptr,
     [](Call& c) { ShowEquation(c.value[0], c.value[1], c.value[2], c.value[3]); }, Tokens<5>,
     Ending::Keep},
    // 27
    {{"es", "equationscaled"}, Exactly(5), "Syntax for equation: eq x1,y1,x2,y2,sc", nullptr,
     [](Call& c) {
       ShowScaledEquation(c.value[0], c.value[1], c.value[2], c.value[3], c.value[4]);
     },
     Tokens<6>, Ending::Keep},
    // 28
    {{"sv"}, Exactly(6), "Syntax: sv a1,b1,c1,a2,b2,c2", nullptr,
     [](Call& c) {
       SolveTwoEquations(c.value[0], c.value[1], c.value[2], c.value[3], c.value[4],
                         c.value[5]);
     },
     Tokens<7>, Ending::Keep},
    // 29
    {{"ic", "intercept"}, Exactly(3), "Syntax for intercept: ic a,b,c", nullptr,
     [](Call& c) { ShowIntercepts(c.value[0], c.value[1], c.value[2]); }, Tokens<4>,
     Ending::Keep},
    // 30
    {{"ad", "add"}, AtLeast(2), "Syntax for addition: ad a,b,...", nullptr,
     [](Call& c) { ShowSum(c.value.data(), c.n); }, nullptr, Ending::Keep},
    // 31
    {{"sb", "subtract"}, Exactly(2), "Syntax for subtraction: sb a,b", nullptr,
     [](Call& c) { ShowDifference(c.value.data()); }, nullptr, Ending::Keep},
    // 32
    {{"ml", "multiply"}, AtLeast(2), "Syntax for multiplication: ml a,b", nullptr,
     [](Call& c) { ShowProduct(c.value.data(), c.n); }, nullptr, Ending::Keep},
    // 33
    {{"dv", "divide"}, Exactly(2), "Syntax for division: dv a,b", nullptr,
     [](Call& c) { ShowQuotient(c.value.data()); }, nullptr, Ending::Keep},
    // 34
    {{"cr", "crossproduct"}, Exactly(4), "Syntax for cross product: cr a,b,c,d", nullptr,
     [](Call& c) { ShowCrossProduct(c.value.data()); }, nullptr, Ending::Keep},
    // 35
    {{"di", "directory"}, Exactly(0), "Syntax for directory: di", nullptr,
     [](Call&) { ListDirectory(Program.ProgramStartTime); }, nullptr, Ending::Keep,
     InFile::Skipped},
    // 36
    {{"sh", "shell"}, Exactly(0), "Syntax for msdos shell: sh", nullptr,
     [](Call&) { RunDosShell(); }, nullptr, Ending::Keep, InFile::Skipped},
    // 37
    {{"rt", "recordtoggle"}, Any, "", nullptr, [](Call&) { ToggleRecording(); }, nullptr,
     Ending::Keep},
    // 38
    {{"pa", "pause"}, Any, "", nullptr, [](Call&) { PauseForKey(); }, nullptr, Ending::Keep},
}};

const CommandRow* FindCommand(const Text& keyword) {
  for (const CommandRow& row : kCommandTable) {
    if (row.inFile == InFile::NoMatch && Program.CommandFileActive) continue;
    for (std::string_view k : row.keywords) {
      if (!k.empty() && k == keyword) return &row;
    }
  }
  return nullptr;
}

// The recorded text: token 1, then each further token after one blank.
Text RecordedText(const TokenArray& tokens, int count) {
  Text text = tokens[0];
  for (int k = 1; k < count; ++k) text += " " + tokens[k];
  return text;
}

// A batch run (--run) that meets a rejected line ends at once with exit code 1; the message
// goes to standard error as well, where the caller of the batch sees it.
[[noreturn]] void EndBatchRun(std::string_view message) {
  std::cerr << message << std::endl;
  FinishRun(1);
}

// The --run file as its lines are named on standard error: as given, with the extension ld
// adds.
Text RunFileName() {
  return RunFile.find('.') == Text::npos ? RunFile + ".drw" : RunFile;
}

void Reject(CommandLoop& loop, std::string_view message) {
  ShowRejection(message);
  // A line of the --run file is named as FILE:LINE on standard error, where the author of a
  // batch or of a watched file looks for it; the message row keeps the system's own text.
  const bool fromRunFile =
      loop.runFileActive && Program.CommandFileActive && !loop.fileFinished;
  const Text where =
      fromRunFile ? RunFileName() + ":" + std::to_string(loop.file.LinesRead()) + ": " : Text();
  AbandonCommandFile(loop.file, loop.fileFinished, Program.CommandFileActive);
  if (!Program.CommandFileActive) loop.runFileActive = false;
  message = message.substr(0, kTextLimit);
  if (!RunFile.empty() && RunFileThenQuit) EndBatchRun(where + Text(message));
  if (fromRunFile && platform::Watching()) std::cerr << where << message << std::endl;
}

void Dispatch(CommandLoop& loop, const TokenArray& tokens, int tokenCount,
              const ValueArray& values) {
  const CommandRow* row = FindCommand(tokens[0]);
  if (!row) return Reject(loop, "Unknown command (? for help)");
  if (row->inFile == InFile::Skipped && Program.CommandFileActive) return;
  Call call{tokens, tokenCount, tokenCount - 1, values, loop};
  if (call.n < row->arguments.min || call.n > row->arguments.max) {
    return Reject(loop, row->syntax);
  }
  if (row->check) {
    const Text message = row->check(call);
    if (!message.empty()) return Reject(loop, message);
  }
  row->operation(call);
  if (row->recorded) RecordCommand(RecordedText(tokens, row->recorded(call)));
  switch (row->ending) {
    case Ending::Leave: loop.leave = true; break;
    case Ending::Clear: ClearRow(1); break;
    case Ending::Keep: break;
  }
}

// The file given with --run, opened as ld would open it at the first prompt.
void StartRunFile(CommandLoop& loop) {
  TokenArray tokens;
  tokens.fill(Text(32, ' '));
  tokens[0] = "ld";
  tokens[1] = RunFile;
  ValueArray values{};
  Dispatch(loop, tokens, 2, values);
  loop.runFileActive = Program.CommandFileActive;
}

}  // namespace

void RunCommandLoop() {
  CommandLoop loop;
  NewPlane();
  Program.CommandFileActive = false;
  loop.fileFinished = false;
  if (!RunFile.empty()) StartRunFile(loop);
  // Kept across commands: the tokenizer refills every entry, and reusing their storage spares
  // a long command file 25 allocations a line.
  TokenArray tokens;
  for (;;) {
    if (Program.CommandFileActive && loop.fileFinished) {
      Program.CommandFileActive = false;
      loop.runFileActive = false;
      if (!RunFile.empty() && RunFileThenQuit) return;   // the batch is done: as quit
    }
    Text line;
    if (Program.CommandFileActive) {
      crt::ServeDisplay();
      ReadFileCommand(loop.file, line, loop.fileFinished);
    } else {
      platform::SetTitleDetail({});
      line = EditCommandLine(loop.recall);
      loop.recall = line;
    }
    line = NormaliseCommandLine(line);
    int tokenCount = 0;
    if (!PURASANA(line, kMaxTokens, ", \t", tokenCount, tokens)) {
      Reject(loop, "Syntax error in command");
      continue;
    }
    if (tokenCount == 0) continue;
    ValueArray values;
    if (!ConvertArguments(tokens, tokenCount, values)) {
      Reject(loop, "Error in parameter(s)");
      continue;
    }
    Dispatch(loop, tokens, tokenCount, values);
    if (loop.leave) return;
    // A watched file saved during the command: the run starts afresh now that it has ended.
    platform::RestartIfSaved();
  }
}

}  // namespace grapheos
