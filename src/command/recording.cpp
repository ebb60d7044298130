// Recording the typed commands into a command file that can be loaded again.
#include "command/command.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "plane/layout.h"
#include "program/shared.h"
#include "program/state.h"

namespace grapheos {

namespace {

// Open from start-up to shutdown while the recording file is in use.
dos::TextFile& RecordingFile() {
  static dos::TextFile file;
  return file;
}

char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

void OpenRecordingFile() {
  if (IsDeviceName(Program.RecordingFileName)) {
    crt::WriteLn();
    crt::WriteLn(Program.RecordingFileName + " not acceptable for recording");
    Beep();
    dos::Halt(0);
  }
  const bool defaultName = Program.RecordingFileName == "tmp.drw";
  // The file is created under its expanded spelling; the lower-case form is what command
  // files are compared with and what the closing line shows.
  const Text expanded = dos::FExpand(Program.RecordingFileName);
  Program.RecordingFileName = LowerCase(expanded);
  if (!defaultName && FileExists(expanded)) {
    if (!AskYesNo(Program.RecordingFileName + " already exists, overwrite", 'N')) {
      Program.RecordingFileInUse = false;
      return;
    }
  }
  if (RecordingFile().Rewrite(expanded) != 0) {
    crt::WriteLn();
    crt::WriteLn("Cannot open " + Program.RecordingFileName);
    BeepAlways();
    dos::Halt(0);
  }
}

void RecordCommand(std::string_view text) {
  if (!Program.RecordingFileInUse || Program.CommandFileActive || !Program.RecordingOn) return;
  // Each line is written through at once, so a line is on disk when its command finishes.
  if (RecordingFile().WriteLine(text) != 0) Program.RecordingFileInUse = false;
}

void ToggleRecording() {
  ClearRow(1);
  if (!Program.RecordingFileInUse) {
    WriteAt(1, 0, "No recording, use grapheon /r");
    Beep();
    return;
  }
  Program.RecordingOn = !Program.RecordingOn;
  WriteAt(1, 0, Program.RecordingOn ? "Recording toggled ON" : "Recording toggled OFF");
}

void CloseRecordingFile() {
  if (RecordingFile().Close() == 0) {
    crt::WriteLn(Program.RecordingFileName + " ready");
  } else {
    crt::WriteLn("Error closing " + Program.RecordingFileName);
  }
}

void ResetCommandState() {
  if (RecordingFile().IsOpen()) RecordingFile().Close();
}

bool FileExists(std::string_view name) { return dos::FileExists(name); }

bool AskYesNo(std::string_view prompt, char defaultLetter) {
  defaultLetter = UpCase(defaultLetter);
  Text question(prompt);
  if (defaultLetter == 'Y') {
    question += " (n,Y)? ";
  } else if (defaultLetter == 'N') {
    question += " (N,y)? ";
  } else {
    question += " (n,y)? ";
  }
  for (;;) {
    crt::Write(question);
    Text answer = crt::ReadLn();
    if (answer.empty()) answer = Text(1, defaultLetter);
    answer[0] = UpCase(answer[0]);
    if (answer.size() == 1 && (answer[0] == 'Y' || answer[0] == 'N')) return answer[0] == 'Y';
    BeepAlways();
  }
}

}  // namespace grapheos
