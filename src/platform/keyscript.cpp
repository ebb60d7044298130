/*
 * Turns key script text into strokes, and reads a whole script from a descriptor. ParseKeyScript
 * walks the text once: braced names go to ParseBraced, line ends become Enter, and any other
 * character is decoded from UTF-8 and mapped to its code page 437 byte. A Shot stroke holds the
 * index of its path, which is appended to shotPaths at the same moment, so the two vectors stay in
 * step. ReadKeyScript polls with a timeout so that stop signals are still served while input is
 * slow.
 */
#include "platform/keyscript.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/keys.h"

namespace platform {

namespace {

// Each poll waits at most this long, so ServeStopRequest runs again after at most this much idle
// time.
constexpr int kStopLookMillis = 100;   // how often reading a script looks for a stop signal

KeyStroke Typed(std::uint8_t code) { return {KeyStroke::Kind::Keys, {code}, 0}; }

bool ParseBraced(std::string_view inner, std::vector<KeyStroke>& strokes,
                 std::vector<std::string>& shotPaths, std::string& error) {
  // Needs at least one character after "Shot ", so "{Shot }" falls through and fails as an unknown
  // key name. The path is everything after the space, spaces included.
  if (inner.size() > 5 && SameNoCase(inner.substr(0, 5), "Shot ")) {
    strokes.push_back({KeyStroke::Kind::Shot, {}, static_cast<std::uint32_t>(shotPaths.size())});
    shotPaths.emplace_back(inner.substr(5));
    return true;
  }
  if (inner.size() > 5 && SameNoCase(inner.substr(0, 5), "Code ")) {
    const std::string_view digits = inner.substr(5);
    unsigned value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Rejects a sign or space (from_chars takes neither), trailing text such as "12x", and values
    // over 255 or overflowing the unsigned.
    if (ec != std::errc() || end != digits.data() + digits.size() || value > 255) {
      error = std::string(inner);
      error.insert(error.begin(), '{');
      error += "}: the code must be a number from 0 to 255";
      return false;
    }
    strokes.push_back(Typed(static_cast<std::uint8_t>(value)));
    return true;
  }
  if (SameNoCase(inner, "Prefix")) {
    // The lone 0 is what an extended key starts with; the headless display then reports nothing on
    // the next poll.
    strokes.push_back({KeyStroke::Kind::Prefix, {0}, 0});
    return true;
  }
  for (const crt::NamedKey& key : crt::kNamedKeys) {
    if (!SameNoCase(inner, key.name)) continue;
    if (key.first == crt::kExtended) {
      // For example, {F3} types 0 then 61.
      strokes.push_back({KeyStroke::Kind::Keys, {0, key.second}, 0});
    } else {
      strokes.push_back(Typed(key.first));
    }
    return true;
  }
  error = "unknown key name {" + std::string(inner) + "}";
  return false;
}

}  // namespace

bool ParseKeyScript(std::string_view script, std::vector<KeyStroke>& strokes,
                    std::vector<std::string>& shotPaths, std::string& error) {
  // On failure the vectors keep the strokes parsed so far.
  strokes.clear();
  shotPaths.clear();
  std::size_t pos = 0;
  while (pos < script.size()) {
    const char c = script[pos];
    if (c == '{') {
      if (pos + 1 < script.size() && script[pos + 1] == '{') {
        strokes.push_back(Typed('{'));
        pos += 2;
        continue;
      }
      // The first '}' ends the name, so a shot path cannot contain '}'.
      const std::size_t close = script.find('}', pos + 1);
      if (close == std::string_view::npos) {
        error = "\"{\" without its \"}\" at character " + std::to_string(pos + 1) +
                " (type a \"{\" as {{)";
        return false;
      }
      if (!ParseBraced(script.substr(pos + 1, close - pos - 1), strokes, shotPaths, error))
        return false;
      pos = close + 1;
      continue;
    }
    if (c == '\r' || c == '\n') {
      // A line end of a keys file is Enter, whether it is LF, CR LF or CR.
      strokes.push_back(Typed(crt::kEnter));
      // For example, "a\r\nb" types 'a', Enter, 'b', while "\n\r" types two Enters.
      pos += (c == '\r' && pos + 1 < script.size() && script[pos + 1] == '\n') ? 2 : 1;
      continue;
    }
    const std::size_t start = pos;
    std::uint32_t cp = 0;
    std::uint8_t byte = 0;
    // On success pos has moved past the whole character. Positions in messages are 1-based byte
    // offsets.
    if (!DecodeUtf8(script, pos, cp)) {
      error = "byte " + std::to_string(static_cast<unsigned char>(script[start])) +
              " at character " + std::to_string(start + 1) + " is not UTF-8";
      return false;
    }
    if (!UnicodeToCp437(cp, byte)) {
      error = "the character \"" + std::string(script.substr(start, pos - start)) +
              "\" at character " + std::to_string(start + 1) + " is not in code page 437";
      return false;
    }
    strokes.push_back(Typed(byte));
  }
  return true;
}

bool ReadKeyScript(int fd, std::string& script, std::string& error) {
  script.clear();
  std::array<char, 65536> block;
  for (;;) {
    // A terminal may take long to end the script: a stop signal meanwhile ends the run.
    ServeStopRequest();
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, kStopLookMillis);
    // A timeout or interrupted poll loops back so the stop check runs again.
    if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
    const ssize_t got = read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      return false;
    }
    // End of file: the script is complete, even if empty.
    if (got == 0) return true;
    // Checked before appending, so a script of exactly kMaxKeyScript bytes is taken and one byte
    // more is refused.
    if (script.size() + static_cast<std::size_t>(got) > kMaxKeyScript) {
      error = "longer than " + std::to_string(kMaxKeyScript / (1024 * 1024)) + " MB";
      return false;
    }
    script.append(block.data(), static_cast<std::size_t>(got));
  }
}

}  // namespace platform
