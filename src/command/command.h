// The command language: interpreter, tokenizer, command input, recording and help.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "program/types.h"

namespace grapheos {

inline constexpr int kMaxTokens = 25;

// Token array: entries 0 to 24 (entry 0 the keyword); unused entries hold 32 blanks.
using TokenArray = std::array<Text, kMaxTokens>;
// Value array: entry k-1 holds argument k.
using ValueArray = std::array<Real, kMaxTokens>;

// Tokenizer and argument conversion.
Text NormaliseCommandLine(std::string_view line);
bool PURASANA(std::string_view line, int maxTokens, std::string_view separators,
              int& tokenCount, TokenArray& tokens);
bool ConvertArguments(const TokenArray& tokens, int tokenCount, ValueArray& values);
bool TextToReal(std::string_view text, Real& value);   // the system's number syntax
[[noreturn]] void TokenizerFailure();

// Command input.
Text EditCommandLine(Text recallLine);
void ReadFileCommand(dos::TextFile& file, Text& line, bool& fileFinished);
int OpenCommandFile(int tokenCount, const TokenArray& tokens, dos::TextFile& file, Text& name);
void AbandonCommandFile(dos::TextFile& file, bool fileFinished, bool& commandFileActive);

// The interpreter: returns on quit or exit.
void RunCommandLoop();

// Recording.
void OpenRecordingFile();
void RecordCommand(std::string_view text);
void ToggleRecording();
void CloseRecordingFile();
// The command subsystem's state as a process finds it (for a new run): a recording file left
// open by a run that ended without closing it is closed as DOS closes it at exit, without a
// closing line.
void ResetCommandState();
bool FileExists(std::string_view name);
bool AskYesNo(std::string_view prompt, char defaultLetter);

// Help: the two pages as rows of the drawing window's text grid.
struct HelpLine {
  int row;
  std::string_view text;
};
const std::vector<HelpLine>& HelpPage1();
const std::vector<HelpLine>& HelpPage2();
void ShowHelp();

}  // namespace grapheos
