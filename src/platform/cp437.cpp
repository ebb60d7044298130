/*
 * Converts text between code page 437 bytes and UTF-8, and folds letter case for comparing names
 * and commands. Incoming external text stays as it is when it is all ASCII or is not valid UTF-8.
 * Otherwise each decoded character becomes its code page byte, or '?' when it has none. Outgoing
 * text turns each byte from 0x80 up into UTF-8 through kCp437ToUnicode. Case folding reads a
 * 256-entry table built at compile time.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>

#include <unordered_map>

namespace platform {

// ASCII maps to itself. Any other code point is looked up in a reverse table, built once on the
// first call that needs it.
bool UnicodeToCp437(std::uint32_t codePoint, std::uint8_t& byte) {
  if (codePoint < 0x80) {
    byte = static_cast<std::uint8_t>(codePoint);
    return true;
  }
  static const auto table = [] {
    std::unordered_map<std::uint32_t, std::uint8_t> t;
    // emplace keeps the first entry made for a code point, so an upper-half byte wins over a
    // control-range byte or 0x7F that maps to the same character. Byte 0 is only ever produced for
    // code point 0, through the ASCII path.
    for (int b = 0x80; b < 256; ++b) t.emplace(kCp437ToUnicode[b], static_cast<std::uint8_t>(b));
    for (int b = 1; b < 0x20; ++b) t.emplace(kCp437ToUnicode[b], static_cast<std::uint8_t>(b));
    t.emplace(kCp437ToUnicode[0x7F], std::uint8_t{0x7F});
    return t;
  }();
  const auto it = table.find(codePoint);
  if (it == table.end()) return false;
  byte = it->second;
  return true;
}

// Writes one to three UTF-8 bytes. For example, 0xE9 is below 0x800, so it becomes 0xC0|0x03 =
// 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Requires pos < text.size(). On success, pos moves past the character. On any failure, pos and
// codePoint are left untouched.
bool DecodeUtf8(std::string_view text, std::size_t& pos, std::uint32_t& codePoint) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  std::uint32_t cp = 0;
  std::size_t extra = 0;
  std::uint32_t least = 0;   // the smallest character of this length: shorter forms are invalid
  if (b0 < 0x80) { codePoint = b0; ++pos; return true; }
  if ((b0 & 0xE0) == 0xC0) { cp = b0 & 0x1F; extra = 1; least = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { cp = b0 & 0x0F; extra = 2; least = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { cp = b0 & 0x07; extra = 3; least = 0x10000; }
  else return false;
  // The continuation bytes sit at pos+1 to pos+extra, and all of them must lie inside the text.
  // With 2 bytes left and a 3-byte lead, this fails.
  if (pos + extra >= text.size()) return false;
  for (std::size_t i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refuses overlong forms, values above U+10FFFF and surrogates. For example, C0 80 decodes to 0,
  // which is below 0x80, so it is refused.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  codePoint = cp;
  pos += extra + 1;
  return true;
}

namespace {

// Decodes the whole text; false when it is not UTF-8.
template <typename Each>
bool ForEachCharacter(std::string_view bytes, Each each) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::uint32_t cp = 0;
    if (!DecodeUtf8(bytes, pos, cp)) return false;
    each(cp);
  }
  return true;
}

// Pure ASCII is the same in both encodings, so callers return it without decoding.
bool AllAscii(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string Cp437FromExternal(std::string_view bytes) {
  if (AllAscii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  const bool utf8 = ForEachCharacter(bytes, [&](std::uint32_t cp) {
    std::uint8_t byte = '?';
    out += static_cast<char>(UnicodeToCp437(cp, byte) ? byte : '?');
  });
  // Text that is not valid UTF-8 is returned byte for byte, including any bytes already converted.
  return utf8 ? out : std::string(bytes);
}

// True when the text is valid UTF-8 and every character has a code page byte; empty text gives
// true.
bool Cp437HoldsUtf8(std::string_view bytes) {
  bool held = true;
  const bool utf8 = ForEachCharacter(bytes, [&](std::uint32_t cp) {
    std::uint8_t byte = 0;
    if (!UnicodeToCp437(cp, byte)) held = false;
  });
  return utf8 && held;
}

std::string Utf8FromCp437(std::string_view text) {
  if (AllAscii(text)) return std::string(text);
  std::string out;
  // A byte takes at most three UTF-8 bytes, so this reserve is only a first guess at the size.
  out.reserve(text.size() * 2);
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    AppendUtf8(out, byte < 0x80 ? byte : kCp437ToUnicode[byte]);
  }
  return out;
}

namespace {

// Every byte's folded form, made once at compile time: names and commands are compared
// through it byte by byte.
constexpr std::array<std::uint8_t, 256> kFolded = [] {
  std::array<std::uint8_t, 256> folded{};
  // Every byte starts as itself; A to Z then map 32 higher, onto a to z.
  for (int byte = 0; byte < 256; ++byte) folded[byte] = static_cast<std::uint8_t>(byte);
  for (int byte = 'A'; byte <= 'Z'; ++byte) folded[byte] = static_cast<std::uint8_t>(byte + 32);
  // Capital and small letter pairs of the code page's upper half.
  constexpr std::uint8_t kPairs[][2] = {
      {0x8E, 0x84},   // Ä ä
      {0x99, 0x94},   // Ö ö
      {0x9A, 0x81},   // Ü ü
      {0x90, 0x82},   // É é
      {0x80, 0x87},   // Ç ç
      {0x8F, 0x86},   // Å å
      {0x92, 0x91},   // Æ æ
      {0xA5, 0xA4},   // Ñ ñ
  };
  // Only the capitals of the listed pairs change; their small forms and all other upper-half bytes
  // fold to themselves.
  for (const auto& pair : kPairs) folded[pair[0]] = pair[1];
  return folded;
}();

}  // namespace

std::uint8_t FoldCase(std::uint8_t byte) { return kFolded[byte]; }

// Different lengths never match; otherwise bytes are compared pairwise after folding, so "AX" and
// "ax" match.
bool SameNoCase(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return FoldCase(static_cast<std::uint8_t>(c)); };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char p, char q) { return fold(p) == fold(q); });
}

}  // namespace platform
