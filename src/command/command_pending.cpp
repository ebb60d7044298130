// Operations not built yet. Each moves out of this file when it is built.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "command/command.h"
#include <cstdlib>

namespace grapheos {

Text NormaliseCommandLine(std::string_view line) { return {}; }
// Returns false and leaves tokenCount and tokens untouched, so a caller's previous tokens stay in
// place.
bool PURASANA(std::string_view line, int maxTokens, std::string_view separators, int& tokenCount, TokenArray& tokens) { return {}; }
bool ConvertArguments(const TokenArray& tokens, int tokenCount, ValueArray& values) { return {}; }
bool TextToReal(std::string_view text, Real& value) { return {}; }
// Marked noreturn, so control must never come back to a caller; std::abort ends the process at
// once, without running exit handlers or flushing streams.
[[noreturn]] void TokenizerFailure() { std::abort(); }
Text EditCommandLine(Text recallLine) { return {}; }
void ReadFileCommand(dos::TextFile& file, Text& line, bool& fileFinished) {}
int OpenCommandFile(int tokenCount, const TokenArray& tokens, dos::TextFile& file, Text& name) { return {}; }
void AbandonCommandFile(dos::TextFile& file, bool fileFinished, bool& commandFileActive) {}
void RunCommandLoop() {}
void OpenRecordingFile() {}
void RecordCommand(std::string_view text) {}
void ToggleRecording() {}
void CloseRecordingFile() {}
bool FileExists(std::string_view name) { return {}; }
// Returns false for any prompt and default letter, so every question reads as answered no.
bool AskYesNo(std::string_view prompt, char defaultLetter) { return {}; }
void ShowHelp() {}

}  // namespace grapheos
