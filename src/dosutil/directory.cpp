// The di command: directory listings by mask on the text screen, between two pictures of the
// drawing.
#include <cstdint>
#include <string>
#include <vector>

#include "dosutil/dosutil.h"
#include "plane/layout.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"

namespace grapheos {

namespace {

constexpr int kPageSize = 80;                // entries between two pauses
constexpr int kEditorWidth = 79;
constexpr TextColors kNormalColors = {15, 0};
// Background 15 shows as light grey: a text background takes only the low three bits.
constexpr TextColors kHighlightColors = {0, 15};

void UseColors(TextColors colors) {
  crt::TextColor(colors.foreground);
  crt::TextBackground(colors.background);
}

}  // namespace

void ListDirectory(Real programStartTime) {
  if (!PictureMemoryAvailable() || !SavePicture()) {
    ShowMessage("Insufficient memory for directory");
    return;
  }
  gfx::RestoreCrtMode();
  UseColors(kNormalColors);
  Text rememberedMask;
  DirectoryLoop(kPageSize, kNormalColors, kHighlightColors, kEditorWidth, programStartTime,
                rememberedMask);
  RestorePicture();
}

void DirectoryLoop(int pageSize, TextColors normal, TextColors highlight, int editorWidth,
                   Real programStartTime, Text& rememberedMask) {
  for (;;) {
    const Text mask =
        AskDirectoryMask(normal, highlight, editorWidth, programStartTime, rememberedMask);
    if (mask == "0") return;
    const MaskParts parts = SplitMask(mask);
    ShowVolumeLabel(parts.directory);
    crt::WriteLn("Directory using mask " + parts.directory + parts.name);
    ListEntries(parts.directory, parts.name, pageSize);
  }
}

Text AskDirectoryMask(TextColors normal, TextColors highlight, int editorWidth,
                      Real programStartTime, Text& rememberedMask) {
  UseColors(normal);
  crt::Write("Enter a directory mask, e.g. *.* (");
  UseColors(highlight);
  crt::Write("Enter 0 ");
  UseColors(normal);
  crt::WriteLn("to exit directory)");

  EditResult typed = EDREABLN("? ", rememberedMask, editorWidth);
  while (typed.abortRequest) {
    ConfirmAbort(programStartTime);
    typed = EDREABLN("? ", rememberedMask, editorWidth);
  }
  if (!typed.text.empty() && typed.text != "0") rememberedMask = typed.text;

  // Blanks and control codes are dropped. Letters keep their case: names on this system
  // differ by case, and the search matches without regard to it.
  Text mask;
  for (char c : typed.text) {
    if (static_cast<unsigned char>(c) > 32) mask.push_back(c);
  }
  return mask;
}

MaskParts SplitMask(std::string_view mask) {
  // An empty mask, or one ending in "/", expands to a directory to be listed whole.
  const dos::PathParts split = dos::FSplit(dos::FExpand(mask));
  MaskParts parts{split.dir, split.name + split.ext};
  if (parts.directory.empty() || parts.directory.back() != '/') parts.directory.push_back('/');
  if (parts.name.empty()) parts.name = "*.*";
  return parts;
}

// There are no volume labels here, so neither the label line nor its legend is ever written.
void ShowVolumeLabel(std::string_view) {}

Text EntryField(const dos::SearchRec& entry) {
  Text field = entry.name;
  if (entry.attr & dos::Directory) field.push_back('d');
  if (entry.attr & dos::Hidden) field.push_back('h');
  if (entry.attr & dos::ReadOnly) field.push_back('r');
  // A DOS name (at most 12 characters) and its letters fill one field exactly. A longer name
  // takes as many whole fields as leave at least one blank after it, so that it never runs
  // into the next name.
  const std::size_t fields = entry.name.size() <= kDosNameLength ? 1 : field.size() / kFieldWidth + 1;
  field.resize(fields * kFieldWidth, ' ');
  return field;
}

void ListEntries(std::string_view directory, std::string_view name, int pageSize) {
  std::uint32_t files = 0;
  std::uint32_t directories = 0;
  std::uint32_t shown = 0;
  int fieldsOnLine = 0;   // a long name takes more than one field of its line

  std::vector<dos::SearchRec> entries;
  dos::FindEntries(directory, name, entries);
  for (const dos::SearchRec& entry : entries) {
    if (entry.attr & dos::VolumeID) continue;
    if (entry.attr & dos::Directory) {
      ++directories;
    } else {
      ++files;
    }
    const Text field = EntryField(entry);
    const int width = static_cast<int>(field.size() / kFieldWidth);
    if (fieldsOnLine > 0 && fieldsOnLine + width > kFieldsPerLine) {
      crt::WriteLn();
      fieldsOnLine = 0;
    }
    crt::Write(field);
    fieldsOnLine += width;
    ++shown;
    if (fieldsOnLine >= kFieldsPerLine) {
      crt::WriteLn();
      fieldsOnLine = 0;
    }
    if (pageSize > 0 && shown % static_cast<std::uint32_t>(pageSize) == 0) {
      if (fieldsOnLine > 0) {
        crt::WriteLn();
        fieldsOnLine = 0;
      }
      crt::Write("Return to continue ");
      crt::ReadLn();
    }
  }
  if (fieldsOnLine > 0) crt::WriteLn();

  Text totals = std::to_string(files);
  if (totals.size() < 4) totals.insert(0, 4 - totals.size(), ' ');
  totals += " files, " + std::to_string(directories) + " directories";
  // A directory that does not exist still lies on a file system: the nearest one that
  // exists tells its space, as a valid drive did.
  Text spaceOf(directory);
  std::int64_t freeBytes = dos::DiskFree(spaceOf);
  while (freeBytes == -1 && spaceOf.size() > 1) {
    spaceOf.pop_back();
    spaceOf.erase(spaceOf.find_last_of('/') + 1);
    freeBytes = dos::DiskFree(spaceOf);
  }
  const std::int64_t totalBytes = dos::DiskSize(spaceOf);
  if (freeBytes != -1 && totalBytes != -1) {
    totals += ", " + std::to_string(freeBytes) + " bytes free of " +
              std::to_string(totalBytes) + " on " + Text(directory);
  }
  crt::WriteLn(totals);
}

}  // namespace grapheos
