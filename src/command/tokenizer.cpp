// Normalising, splitting and converting a command line.
#include <cmath>
#include <cstdlib>
#include <string>

#include "command/command.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "program/program.h"
#include "program/shared.h"

namespace grapheos {

namespace {

// Every entry of the token array reads as 32 blanks until a token is stored in it.
const Text kBlankToken(32, ' ');

// The tokenizer's end mark: appended to every line, so the scan always finds a separator.
constexpr char kEndMark = '\xFF';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Text NormaliseCommandLine(std::string_view line) {
  const Text lower = LowerCase(line);
  // A label keeps the letter case of its coordinates and text; only a blank directly after
  // the keyword opens this exception.
  if (lower.starts_with("lb ")) return "lb " + Text(line.substr(3));
  if (lower.starts_with("label ")) return "label " + Text(line.substr(6));
  return lower;
}

bool PURASANA(std::string_view line, int maxTokens, std::string_view separators,
              int& tokenCount, TokenArray& tokens) {
  tokens.fill(kBlankToken);
  tokenCount = 0;
  if (maxTokens > kMaxTokens) maxTokens = kMaxTokens;
  Text extended(separators);
  extended.push_back(kEndMark);
  const std::size_t endMarkPlace = extended.size() - 1;
  if (line.size() >= 248) return false;

  Text scan(line);
  scan.push_back(kEndMark);
  const std::size_t end = scan.size();   // 1-based position of the end mark
  std::size_t p = 0;                     // 1-based scan position
  for (;;) {
    // The count is tested before the next token is searched, so 25 tokens followed by any
    // separator fail as well as 26 tokens.
    if (tokenCount >= maxTokens) return false;
    std::size_t start = 0;
    for (;;) {
      ++p;
      if (p > end) TokenizerFailure();
      const std::size_t place = extended.find(scan[p - 1]);
      if (place == endMarkPlace) return true;
      if (place == Text::npos) {
        start = p;
        break;
      }
    }
    do {
      ++p;
      if (p > end) TokenizerFailure();
    } while (extended.find(scan[p - 1]) == Text::npos);
    tokens[tokenCount] = scan.substr(start - 1, p - start);
    ++tokenCount;
    // A 255 inside the line ends it even straight after a token: the rest is ignored.
    if (p >= end || scan[p - 1] == kEndMark) return true;
  }
}

bool TextToReal(std::string_view text, Real& value) {
  // The form: [sign] digits [. digits] [(E|e) [sign] digits], with at least one digit in the
  // mantissa. Checked by hand so that no locale and no other notation (hexadecimal, inf, nan)
  // can slip in.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t mantissa = i;
  long long order = 0;          // decimal order of the first significant digit, roughly
  bool seenPoint = false, significant = false;
  int digits = 0;
  long long intDigitsBefore = 0, leadingFractionZeros = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      ++digits;
      if (!significant && c != '0') {
        significant = true;
        order = seenPoint ? -(leadingFractionZeros + 1) : 0;
      }
      if (!seenPoint && significant) ++intDigitsBefore;
      if (seenPoint && !significant) ++leadingFractionZeros;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (significant && intDigitsBefore > 0) order = intDigitsBefore - 1;
  const std::size_t mantissaEnd = i;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const std::size_t exponentStart = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');   // saturates
    }
    if (i == exponentStart) return false;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return false;

  if (!significant) {
    value = 0;
    return true;
  }
  const long long magnitude = order + exponent;
  if (magnitude > 40) return false;    // far beyond the range of Real
  if (magnitude < -45) {               // far below the smallest Real
    value = 0;
    return true;
  }
  // Within double's range now: the digits alone with a decimal exponent, so that no locale's
  // decimal point matters; strtod rounds them correctly.
  Text plain;
  long long shift = 0;   // digits after the point move the exponent down
  bool afterPoint = false;
  for (char c : text.substr(mantissa, mantissaEnd - mantissa)) {
    if (c == '.') {
      afterPoint = true;
    } else {
      plain.push_back(c);
      if (afterPoint) ++shift;
    }
  }
  plain.push_back('e');
  plain += std::to_string(exponent - shift);
  char* end = nullptr;
  double converted = std::strtod(plain.c_str(), &end);
  if (end != plain.c_str() + plain.size()) return false;
  if (std::fabs(converted) > kRealMax) return false;
  if (std::fabs(converted) < kRealMin) converted = 0;   // also turns -0 into 0
  value = negative && converted != 0 ? -converted : converted;
  return true;
}

bool ConvertArguments(const TokenArray& tokens, int tokenCount, ValueArray& values) {
  values.fill(0);
  if (tokenCount <= 1) return true;
  const Text& keyword = tokens[0];
  // A file name and a colour name stay text.
  if (keyword == "ld" || keyword == "load" || keyword == "ik" || keyword == "ink") return true;
  int last = tokenCount;   // tokens 2 to `last` (1-based) are converted
  if (keyword == "lb" || keyword == "label") {
    if (tokenCount < 4) return false;
    last = 3;   // the position; the words of the label stay text
  } else if ((keyword == "fi" || keyword == "fill") && tokenCount > 3) {
    last = 4;   // position and pattern; the fill colour stays text
  }
  if (last > kMaxTokens) last = kMaxTokens;
  for (int k = 2; k <= last; ++k) {
    if (!TextToReal(tokens[k - 1], values[k - 2])) return false;
  }
  return true;
}

void TokenizerFailure() {
  LeaveGraphics();
  crt::WriteLn("PROGRAM FAILURE IN PROCEDURE PURASANA");
  crt::WriteLn("PLEASE DOCUMENT THE DETAILS AND NOTIFY THE AUTHOR, #7");
  dos::Halt(1);
}

}  // namespace grapheos
