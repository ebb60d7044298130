// Slides at every pause and at the end of the run, and the handout made of them.
#include "platform/deck.h"

#include <cctype>
#include <cstdio>

#include "platform/cp437.h"

namespace platform {

namespace {

struct Deck {
  DeckOptions options;
  int slides = 0;                       // slides taken so far
  std::string source;                   // the command file's name, no folder
  std::vector<std::string> caption;     // comment lines of the stage so far
  std::vector<HandoutPage> pages;       // kept only for a handout
};

Deck& TheDeck() {
  static Deck* deck = new Deck;   // still needed at process exit
  return *deck;
}

// A comment is bytes of the file: UTF-8 when it is valid UTF-8, else code page 437.
std::string CaptionText(std::string_view bytes) {
  std::string out;
  std::size_t pos = 0;
  std::uint32_t c = 0;
  bool valid = true;
  while (pos < bytes.size()) {
    if (!DecodeUtf8(bytes, pos, c)) {
      valid = false;
      break;
    }
  }
  if (valid) {
    out.assign(bytes);
  } else {
    for (const char b : bytes) AppendUtf8(out, kCp437ToUnicode[static_cast<std::uint8_t>(b)]);
  }
  // Tabs and other control characters would show as boxes.
  for (char& ch : out) {
    if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
  }
  return out;
}

bool EndsWith(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != end[i]) return false;
  }
  return true;
}

void Slide(const Screen& screen) {
  Deck& deck = TheDeck();
  const int number = ++deck.slides;
  if (!deck.options.slidesPattern.empty()) {
    const std::string name = SlideName(deck.options.slidesPattern, number);
    if (!WriteShot(screen, name, deck.options.zoom)) ReportOutputFailure("cannot write the slide " + name);
  }
  if (!deck.options.handoutPath.empty()) {
    HandoutPage page;
    page.source = deck.source;
    page.step = number;
    page.caption = std::move(deck.caption);
    page.pixels.resize(kScreenWidth * kScreenHeight);
    RenderScreen(screen, std::span<std::uint8_t, kScreenWidth * kScreenHeight>(page.pixels));
    deck.pages.push_back(std::move(page));
  }
  deck.caption.clear();
}

}  // namespace

bool ValidSlidePattern(std::string_view pattern) {
  int directives = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    if (++i < pattern.size() && pattern[i] == '%') continue;
    while (i < pattern.size() && (pattern[i] == '0' || pattern[i] == '-' || pattern[i] == '+' ||
                                  pattern[i] == ' '))
      ++i;
    std::size_t digits = 0;
    while (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i]))) {
      ++i;
      ++digits;
    }
    if (digits > 2 || i >= pattern.size()) return false;   // a width of at most 99
    if (pattern[i] != 'd' && pattern[i] != 'i' && pattern[i] != 'u') return false;
    ++directives;
  }
  return directives == 1 && (EndsWith(pattern, ".png") || EndsWith(pattern, ".txt"));
}

std::string SlideName(const std::string& pattern, int number) {
  // The pattern was checked when the option was read: one integer directive.
  std::string name(pattern.size() + 128, '\0');
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int length = std::snprintf(name.data(), name.size(), pattern.c_str(), number);
#pragma GCC diagnostic pop
  name.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return name;
}

void StartDeck(const DeckOptions& options) {
  TheDeck() = Deck{};
  TheDeck().options = options;
}

void RestartDeck() {
  Deck& deck = TheDeck();
  deck.slides = 0;
  deck.caption.clear();
  deck.pages.clear();
}

bool DeckWanted() {
  const Deck& deck = TheDeck();
  return !deck.options.slidesPattern.empty() || !deck.options.handoutPath.empty();
}

void NoteDeckComment(std::string_view text) {
  if (DeckWanted()) TheDeck().caption.push_back(CaptionText(text));
}

void NoteDeckSource(std::string_view fullName) {
  if (fullName.empty()) return;   // back at the prompt: the last file still names the slides
  const std::size_t slash = fullName.find_last_of('/');
  TheDeck().source = std::string(slash == std::string_view::npos ? fullName
                                                                 : fullName.substr(slash + 1));
}

void TakeSlide(const Screen& screen) {
  if (DeckWanted()) Slide(screen);
}

void FinishDeck(const Screen& lastShown) {
  if (!DeckWanted()) return;
  Slide(lastShown);
  Deck& deck = TheDeck();
  if (!deck.options.handoutPath.empty() && !WriteHandout(deck.options.handoutPath, deck.pages))
    ReportOutputFailure("cannot write the handout " + deck.options.handoutPath);
  deck.pages.clear();
}

}  // namespace platform
