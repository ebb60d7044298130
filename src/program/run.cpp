// A run as a whole: reset to a fresh start, and its one orderly end.
#include "command/command.h"
#include "dosutil/dosutil.h"
#include "plane/plane.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/session.h"
#include "program/options.h"
#include "program/program.h"
#include "program/state.h"

namespace grapheos {

void ResetRun() {
  platform::ResetPlatform();   // DOS services, console, graphics and screen; not the display
  ResetProgramState();         // Program, the start-up hook, the --run options
  ResetCommandState();         // a recording file left open
  ResetPlaneState();           // Plane, the extent of the window selected last
  ResetDosUtilState();         // the picture kept while di or sh shows the text screen
}

void RestartRun() {
  const Real startTime = Program.ProgramStartTime;
  const bool silent = Program.SilentMode;
  const bool recordingInUse = Program.RecordingFileInUse;
  const bool recordingOn = Program.RecordingOn;
  const Text recordingName = Program.RecordingFileName;
  const Text runFile = RunFile;
  const bool thenQuit = RunFileThenQuit;
  platform::ResetPlatform();
  ResetProgramState();
  ResetPlaneState();
  ResetDosUtilState();
  // Not ResetCommandState: the recording file stays open for the rest of the session.
  Program.ProgramStartTime = startTime;
  Program.SilentMode = silent;
  Program.RecordingFileInUse = recordingInUse;
  Program.RecordingOn = recordingOn;
  Program.RecordingFileName = recordingName;
  RunFile = runFile;
  RunFileThenQuit = thenQuit;
}

void RunWatched(const std::vector<std::string>& parameters) {
  try {
    RunProgram(parameters);
  } catch (const platform::RunRestart&) {
  }
  for (;;) {
    try {
      RestartRun();
      StartRun();
    } catch (const platform::RunRestart&) {
    }
  }
}

void FinishRun(int exitCode) {
  LeaveGraphics();
  if (Program.RecordingFileInUse) CloseRecordingFile();
  WriteExitReport(Program.ProgramStartTime);
  crt::EndReportLine();
  dos::Halt(exitCode);
}

}  // namespace grapheos
