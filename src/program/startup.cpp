// The main sequence: start-up in a fixed order, the command interpreter, and the orderly
// shutdown; the graphics start-up with the adapter check and the termination hook.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "command/command.h"
#include "plane/layout.h"
#include "plane/plane.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/session.h"
#include "program/options.h"
#include "program/program.h"
#include "program/shared.h"
#include "program/state.h"

namespace grapheos {

namespace {

// The switches, lower case, in the order they are tried.
constexpr std::array<std::string_view, 2> kSwitches = {"/r", "/s"};

constexpr std::string_view kDefaultRecordingFile = "tmp.drw";

// The screen record and a margin for the run: the largest free block must exceed this.
constexpr std::uint32_t kMemoryMargin = 4002 + 8192;

// The adapters, by the names detection gives, that show the 16-colour EGA screen the system
// needs.
constexpr std::array<std::string_view, 4> kAcceptedAdapters = {"EGA", "EGA64", "IBM8514", "VGA"};

// The hook that was in place before ours; ours hands over to it.
dos::ExitProc SavedExitHook = nullptr;


// Closing the window (or a signal) ends the run as quit does.
void EndOnWindowClose() { FinishRun(0); }

}  // namespace

void ResetProgramState() {
  Program = ProgramState{};
  SavedExitHook = nullptr;
  RunFile.clear();
  RunFileThenQuit = true;
}

void ParseCommandLine(const std::vector<std::string>& parameters, bool& recordingWanted,
                      Text& fileName, bool& silent) {
  recordingWanted = false;
  fileName = Text(kDefaultRecordingFile);
  silent = false;
  for (const std::string& p : parameters) {
    if (p.empty() || p[0] != '/') continue;   // not a switch: ignored
    const Text q = LowerCase(p);
    bool known = false;
    for (std::string_view entry : kSwitches) {
      if (q.starts_with(entry)) known = true;
    }
    if (!known) {
      crt::WriteLn();
      ShowUsage();
      crt::WriteLn();
      crt::WriteLn("Invalid parameter " + p);
      Beep();   // silent only when an earlier /s was read
      dos::Halt(0);
    }
    if (q.starts_with("/r")) {
      recordingWanted = true;
      // Whatever follows the switch is the name; a bare /r keeps the name already set.
      if (q.size() > 2) fileName = q.substr(2);
    }
    if (q.starts_with("/s")) silent = true;
  }
}

void ShowUsage() {
  crt::WriteLn("Usage: GRAPHEOS [/r(ecord)[filename]] [/s(ilent)]");
  crt::WriteLn("   or  GRAPHEOS ?");
}

void UseStandardStreams() { crt::UseStandardStreams(); }

// On this machine the DOS screen is the terminal the program was started from, and the window
// never changes it, so there is nothing of it to copy. The record keeps the emulated text
// screen instead (cells and cursor), and restoring puts exactly that back without writing
// anything to the terminal.
void SaveTextScreen() {
  ScreenRecord* record = Program.ScreenSaveBuffer.get();
  if (!record) return;
  int column = 1, row = 1;
  crt::ReadScreenMemory(record->cells, column, row);
  record->column = static_cast<std::uint8_t>(column);
  record->row = static_cast<std::uint8_t>(row);
}

void RestoreTextScreen() {
  const ScreenRecord* record = Program.ScreenSaveBuffer.get();
  if (!record) return;
  crt::WriteScreenMemory(record->cells, record->column, record->row);
}

void ReleaseScreenBuffer() { Program.ScreenSaveBuffer.reset(); }

void CloseGraphics() {
  gfx::RestoreCrtMode();
  gfx::CloseGraph();
}

void LeaveGraphics() {
  CloseGraphics();
  RestoreTextScreen();
  ReleaseScreenBuffer();
}

void SetTextSize(int size) { gfx::SetTextStyle(0, 0, size); }

Text AdapterName() {
  int driver = gfx::Detect;
  int mode = 0;
  gfx::DetectGraph(driver, mode);
  for (const gfx::AdapterInfo& row : gfx::kAdapters) {
    if (row.driver == driver) return Text(row.name);
  }
  return "ERROR";
}

void CheckAdapter() {
  const Text name = AdapterName();
  for (std::string_view accepted : kAcceptedAdapters) {
    if (name == accepted) return;
  }
  UseStandardStreams();
  WriteBanner("GRAPHEOS", kVersionText, kVersionDate);
  crt::WriteLn(EmailLine());
  Beep();   // the switches are not read yet: this always sounds
  crt::WriteLn();
  crt::WriteLn("Program aborted: The graphics adapter on your computer is " + name + ".");
  crt::WriteLn("This program uses EGA graphics, and requires an EGA or VGA adapter.");
  dos::Halt(0);
}

void ReserveScreenBuffer() {
  if (dos::MaxAvail() <= kMemoryMargin) {
    WriteBanner("Grapheoscope", kVersionText, kVersionDate);
    crt::WriteLn(EmailLine());
    Beep();
    crt::WriteLn();
    crt::WriteLn("OUT OF MEMORY");
    dos::Halt(0);
  }
  Program.ScreenSaveBuffer = std::make_unique<ScreenRecord>();
}

void RegisterLinkedDriver() {
  if (gfx::RegisterBGIdriver() < 0) {
    crt::WriteLn("EGA/VGA: " + gfx::GraphErrorMsg(gfx::GraphResult()));
    dos::Halt(1);
  }
}

void StartGraphics() {
  SavedExitHook = dos::GetExitProc();
  dos::SetExitProc(ExitHook);
  int driver = gfx::EGA;
  int mode = gfx::EGAHi;
  gfx::InitGraph(driver, mode, "");
  if (gfx::GraphResult() == gfx::grOk) return;
  // The text screen was never changed: it is not written back.
  ReleaseScreenBuffer();
  WriteBanner("GRAPHEOS", kVersionText, kVersionDate);
  crt::WriteLn(EmailLine());
  Beep();
  crt::WriteLn();
  // InitGraph leaves its error in the driver argument; GraphResult has been read already.
  crt::WriteLn("Graphics init error: " + gfx::GraphErrorMsg(driver));
  dos::Halt(0);
}

void ExitHook() {
  dos::SetExitProc(SavedExitHook);
  gfx::CloseGraph();   // after a normal end graphics are closed already: no effect
}

void RunProgram(const std::vector<std::string>& parameters) {
  // The platform layers were started by the entry point before anything else.
  Program.ProgramStartTime = SecondsSinceMidnight();
  // Files other than text files are opened read-only by the platform's file-exists test; there
  // is no open mode to set here.
  Program.SilentMode = false;

  if (parameters.size() == 1 && parameters[0] == "?") {
    ShowInformationScreen();
    dos::Halt(0);
  }

  CheckAdapter();
  ParseCommandLine(parameters, Program.RecordingFileInUse, Program.RecordingFileName,
                   Program.SilentMode);
  Program.RecordingOn = Program.RecordingFileInUse;
  if (Program.RecordingFileInUse) OpenRecordingFile();

  StartRun();
}

void StartRun() {
  ReserveScreenBuffer();
  SaveTextScreen();   // the overwrite question, if any, is part of the saved screen
  RegisterLinkedDriver();
  ResetPlane();
  // Ctrl-C and Ctrl-Break always arrive as key code 3 on this console: nothing to switch off.
  StartGraphics();
  platform::SetCloseHandler(EndOnWindowClose);
  SetTextSize(1);
  WriteTitleLine();
  DrawFrames();
  SelectCommandWindow();
  WriteAt(0, 0, ">");
  DrawCursorBlock(0, 1);

  RunCommandLoop();   // returns on quit or exit, and when a --run batch is done

  FinishRun(0);
}

}  // namespace grapheos
