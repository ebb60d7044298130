// A run as a whole: reset to a fresh start, and its one orderly end.
#include "command/command.h"
#include "dosutil/dosutil.h"
#include "plane/plane.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/session.h"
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

void FinishRun(int exitCode) {
  LeaveGraphics();
  if (Program.RecordingFileInUse) CloseRecordingFile();
  WriteExitReport(Program.ProgramStartTime);
  crt::EndReportLine();
  dos::Halt(exitCode);
}

}  // namespace grapheos
