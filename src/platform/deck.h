// Slides and handouts: a picture of the screen at every pause and at the end of the run, and
// a PDF with one page per slide (the picture at 4:3, the command file and step, the caption).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "platform/shot.h"

namespace platform {

struct DeckOptions {
  std::string slidesPattern;   // printf pattern with one integer directive; empty: no slides
  std::string handoutPath;     // empty: no handout
  int zoom = 1;
};

// One page of a handout.
struct HandoutPage {
  std::string source;                  // the command file's name (no folder)
  int step = 0;                        // the slide's number, from 1
  std::vector<std::string> caption;    // the stage's comment lines, UTF-8
  std::vector<std::uint8_t> pixels;    // the screen as shown, 640 x 350 colour indices
};

// A slide pattern holds exactly one integer directive (%d, %i or %u with optional flags 0, -,
// + or blank and a width) besides any %% and ends in .png or .txt.
bool ValidSlidePattern(std::string_view pattern);
std::string SlideName(const std::string& pattern, int number);

void StartDeck(const DeckOptions& options);
// Starts the numbering again (a fresh run of the same session).
void RestartDeck();
void NoteDeckComment(std::string_view text);
void NoteDeckSource(std::string_view fullName);
// A pause: the slide of its stage.
void TakeSlide(const Screen& screen);
// The end of the run: the last slide, then the handout.
void FinishDeck(const Screen& lastShown);
bool DeckWanted();

// The handout as a PDF (cairo); false when it cannot be written.
bool WriteHandout(const std::string& path, const std::vector<HandoutPage>& pages);

}  // namespace platform
