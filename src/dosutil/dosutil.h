// DOS utilities: the directory listing, the text-mode line editor, the shell and the pause.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos.h"
#include "program/types.h"

namespace grapheos {

// Picture of the drawing window, saved while a command leaves graphics.
bool PictureMemoryAvailable();
bool SavePicture();       // false when a buffer cannot be had (nothing saved)
void RestorePicture();    // graphics again, the saved picture put back, the frames redrawn
void PutBackPicture();    // the saved halves back in their places, then freed (help keeps graphics)
// The utilities' state as a process finds it (for a new run): no picture kept.
void ResetDosUtilState();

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

// The steps of the directory listing.
struct TextColors {
  int foreground;
  int background;
};
inline constexpr int kFieldWidth = 15;      // one entry of a listing line
inline constexpr std::size_t kDosNameLength = 12;   // the longest name a DOS listing showed
inline constexpr int kFieldsPerLine = 5;

void DirectoryLoop(int pageSize, TextColors normal, TextColors highlight, int editorWidth,
                   Real programStartTime, Text& rememberedMask);
Text AskDirectoryMask(TextColors normal, TextColors highlight, int editorWidth,
                      Real programStartTime, Text& rememberedMask);
struct MaskParts {
  Text directory;   // absolute, ends in "/"
  Text name;        // a DOS mask; "*.*" when the mask names no file
};
MaskParts SplitMask(std::string_view mask);
void ShowVolumeLabel(std::string_view directory);
void ListEntries(std::string_view directory, std::string_view name, int pageSize);
// An entry's name with its attribute letters (d, h, r), blank-filled to the next multiple of
// the field width, so that a long name takes whole fields and the columns stay aligned.
Text EntryField(const dos::SearchRec& entry);

// The child's environment: the system's own strings with the prompt mark, in order.
inline constexpr std::string_view kPromptMark = "[QX] ";
bool BuildShellEnvironment(const std::vector<std::string>& systemEnvironment,
                           std::vector<std::string>& block);

}  // namespace grapheos
