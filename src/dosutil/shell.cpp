// The sh command (the command processor as a child on the text screen) and the pa command.
#include <new>
#include <string>
#include <vector>

#include "dosutil/dosutil.h"
#include "plane/layout.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/session.h"
#include "program/shared.h"
#include "program/state.h"

namespace grapheos {

namespace {

constexpr std::string_view kPromptName = "PROMPT=";
constexpr std::string_view kDefaultPrompt = "PROMPT=$n$g";
constexpr int kOutOfMemory = 8;

// COMSPEC names the command processor; a system without it has the user's login shell.
Text CommandProcessorName() {
  Text name = dos::GetEnv("COMSPEC");
  if (name.empty()) name = dos::GetEnv("SHELL");
  if (name.empty()) name = "/bin/sh";
  return name;
}

void WaitForAnyKey() {
  FlushKeyboard();
  while (!crt::KeyPressed()) {
  }
  FlushKeyboard();   // the key only answers the question
}

}  // namespace

bool BuildShellEnvironment(const std::vector<std::string>& systemEnvironment,
                           std::vector<std::string>& block) {
  try {
    block.clear();
    block.reserve(systemEnvironment.size() + 1);
    bool promptFound = false;
    for (const std::string& entry : systemEnvironment) {
      // The name is matched with its case, as the environment stores it.
      if (entry.starts_with(kPromptName)) {
        block.push_back(entry + std::string(kPromptMark));
        promptFound = true;
      } else {
        block.push_back(entry);
      }
    }
    if (!promptFound) block.push_back(std::string(kDefaultPrompt) + std::string(kPromptMark));
  } catch (const std::bad_alloc&) {
    block.clear();
    return false;
  }
  return true;
}

void RunDosShell() {
  if (!PictureMemoryAvailable() || !SavePicture()) {
    ShowMessage("Insufficient memory for MsDos shell");
    return;
  }
  const Text processor = CommandProcessorName();
  gfx::RestoreCrtMode();
  crt::ClrScr();

  std::vector<std::string> environment;
  if (!BuildShellEnvironment(dos::EnvStrings(), environment)) {
    crt::WriteLn("Out of memory, cannot run MsDos shell");
    crt::Write("Press any key");
    WaitForAnyKey();
    RestorePicture();
    return;
  }

  crt::WriteLn("Type EXIT to return to GRAPHEOS");
  // The child's own exit code is of no interest; only whether it could be started.
  const int error = dos::Exec(processor, environment);
  environment.clear();
  crt::ClrScr();

  if (error != 0) {
    crt::WriteLn("Cannot run MsDos shell");
    if (error == kOutOfMemory) {
      crt::WriteLn("Out of memory");
    } else {
      crt::WriteLn("Command processor " + processor + " not found");
    }
    crt::WriteLn("Press any key");
    WaitForAnyKey();
  }
  RestorePicture();
}

void PauseForKey() {
  ClearRow(1);
  WriteAt(1, 0, "Pause: Press any key");
  // A pause is a slide break; in a batch a pause of the command file passes.
  const platform::KeyWaitScope wait(platform::KeyWait::Pause, Program.CommandFileActive);
  WaitForAnyKey();
  ClearRow(1);
}

}  // namespace grapheos
