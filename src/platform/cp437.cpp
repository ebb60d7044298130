#include "platform/cp437.h"

#include <algorithm>

#include <unordered_map>

namespace platform {

bool UnicodeToCp437(std::uint32_t codePoint, std::uint8_t& byte) {
  if (codePoint < 0x80) {
    byte = static_cast<std::uint8_t>(codePoint);
    return true;
  }
  static const auto table = [] {
    std::unordered_map<std::uint32_t, std::uint8_t> t;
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

bool DecodeUtf8(std::string_view text, std::size_t& pos, std::uint32_t& codePoint) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  std::uint32_t cp = 0;
  std::size_t extra = 0;
  if (b0 < 0x80) { codePoint = b0; ++pos; return true; }
  if ((b0 & 0xE0) == 0xC0) { cp = b0 & 0x1F; extra = 1; }
  else if ((b0 & 0xF0) == 0xE0) { cp = b0 & 0x0F; extra = 2; }
  else if ((b0 & 0xF8) == 0xF0) { cp = b0 & 0x07; extra = 3; }
  else return false;
  if (pos + extra >= text.size()) return false;
  for (std::size_t i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  codePoint = cp;
  pos += extra + 1;
  return true;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char p, char q) { return lower(p) == lower(q); });
}

}  // namespace platform
