// DOS utilities: the directory listing, the text-mode line editor, the shell and the pause.
#pragma once

#include <string_view>

#include "program/types.h"

namespace grapheos {

// Picture of the drawing window, saved while a command leaves graphics.
bool PictureMemoryAvailable();
bool SavePicture();       // false when a buffer cannot be had (nothing saved)
void RestorePicture();

void ListDirectory(Real programStartTime);   // di
void RunDosShell();                          // sh
void PauseForKey();                          // pa

// The text-mode line editor and the abort confirmation.
struct EditResult {
  Text text;
  bool abortRequest = false;
};
EditResult EDREABLN(std::string_view prompt, std::string_view recall, int width);
void ConfirmAbort(Real startTime);

}  // namespace grapheos
