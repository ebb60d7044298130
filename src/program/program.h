// Program control: start-up and shutdown, graphics start-up, banners and the clock report.
#pragma once

#include <string>
#include <vector>

#include "program/types.h"

namespace grapheos {

// The whole run, with the parameters that are the system's own (not this port's -- options).
// Returns the exit code of a normal end.
int RunProgram(const std::vector<std::string>& parameters);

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
