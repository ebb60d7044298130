// Operations not built yet. Each moves out of this file when it is built.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "program/program.h"
#include <cstdlib>

namespace grapheos {

int RunProgram(const std::vector<std::string>& parameters) { return {}; }
void ParseCommandLine(const std::vector<std::string>& parameters, bool& recordingWanted, Text& fileName, bool& silent) {}
void ShowUsage() {}
void UseStandardStreams() {}
void SaveTextScreen() {}
void RestoreTextScreen() {}
void ReleaseScreenBuffer() {}
void CloseGraphics() {}
void LeaveGraphics() {}
void SetTextSize(int size) {}
Text AdapterName() { return {}; }
void CheckAdapter() {}
void ReserveScreenBuffer() {}
void RegisterLinkedDriver() {}
void StartGraphics() {}
void ExitHook() {}
void WriteTitleLine() {}
void WriteBanner(std::string_view title, std::string_view version, std::string_view date) {}
Text EmailLine() { return {}; }
Text AuthorName() { return {}; }
void ShowInformationScreen() {}
Real SecondsSinceMidnight() { return {}; }
Real IntDiv(Real x, Real y) { return {}; }
Real RealMod(Real x, Real y) { return {}; }
Text DateText() { return {}; }
Text TimeText() { return {}; }
void WriteDateLine() {}
void WriteElapsed(Real start) {}
void WriteExitReport(Real start) {}

}  // namespace grapheos
