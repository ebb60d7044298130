// Program control: start-up and shutdown, graphics start-up, banners and the clock report.
#pragma once

#include <string>
#include <vector>

#include "program/types.h"

namespace grapheos {

// The whole run, with the parameters that are the system's own (not this port's -- options).
// It never returns: every run ends through dos::Halt, most through FinishRun.
[[noreturn]] void RunProgram(const std::vector<std::string>& parameters);
// Its second half, from the screen buffer and graphics start to the command loop and the end:
// what a run started afresh by --watch goes through again (RestartRun first).
[[noreturn]] void StartRun();

// --watch: runs the program, and each time the watched file is saved (platform::RunRestart)
// starts the run afresh with RestartRun and StartRun, without the start-up screens.
[[noreturn]] void RunWatched(const std::vector<std::string>& parameters);
// Every piece of a run's state back as at start-up (ResetRun), except what belongs to the
// session rather than to one run of the file: the switches (/s, /r), the recording file (still
// open, recording on or off as it was), the start time the exit report measures from, and the
// --run file.
void RestartRun();

// A new run in the same process (a fuzz input, a page's "start again", a file run again when
// it changes): every piece of state a run holds, back to how a fresh process finds it, one
// subsystem at a time in start-up order. The chosen display stays (platform::StartPlatform or
// platform::InstallDisplay chooses one), and so do the --run options set after this call.
void ResetRun();
// The subsystems' own parts of it.
void ResetProgramState();   // Program, the start-up hook, the --run options

// The orderly end of a run, the one way quit and exit, closing the window, a stop signal, the
// end of a --run batch and a rejected --run line end it: graphics left and the text screen
// back, the recording file closed with its " ready" line, the date and elapsed-time report,
// then the process ends with exitCode (dos::Halt: the termination hooks run first).
//
// The endings that do less, each beside its cause:
// - the abort confirmation (Tab after Ctrl-C in the listing or a text-mode line editor:
//   ConfirmAbort) writes only the report, to standard output, and ends with 0; the DOS screen
//   and the recording file are left as they are (the file is closed by the process end,
//   without its " ready" line), graphics are closed by the termination hook;
// - a run-time error (a command file that cannot be read: CommandFileIoError; the tokenizer's
//   internal failure: TokenizerFailure; a text cell outside its window: RangeStop) gives only
//   its report and its exit code;
// - a start-up refusal (information screen, adapter, parameter, memory, recording file) ends
//   before the run has anything to finish;
// - a headless key script used up while the program waits for a key ends with exit code 3.
[[noreturn]] void FinishRun(int exitCode);

// Start-up and shutdown.
void ParseCommandLine(const std::vector<std::string>& parameters, bool& recordingWanted,
                      Text& fileName, bool& silent);
void ShowUsage();
void UseStandardStreams();
void SaveTextScreen();
void RestoreTextScreen();
void ReleaseScreenBuffer();
void CloseGraphics();
void LeaveGraphics();
void SetTextSize(int size);

// Graphics start-up and the adapter check.
Text AdapterName();
void CheckAdapter();
void ReserveScreenBuffer();
void RegisterLinkedDriver();
void StartGraphics();
void ExitHook();

// Title, banners and the information screen.
void WriteTitleLine();
void WriteBanner(std::string_view title, std::string_view version, std::string_view date);
Text EmailLine();
Text AuthorName();
void ShowInformationScreen();

// Date and elapsed-time report.
Real SecondsSinceMidnight();
Real IntDiv(Real x, Real y);
Real RealMod(Real x, Real y);
Text DateText();
Text TimeText();
void WriteDateLine();
void WriteElapsed(Real start);
void WriteExitReport(Real start);

}  // namespace grapheos
