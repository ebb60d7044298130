// The text forms of a Real: fixed-point, scientific, and the choice between them for the
// arithmetic results. Rounding works on the exact decimal value of the double, so a value is
// rounded once, half up, and never shows more than 11 significant digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "calculator/calculator.h"

namespace grapheos {

namespace {

constexpr int kSignificantDigits = 11;

// The limits of ResultText: each the double nearest to its power of ten.
constexpr Real kZeroLimit = 1e-10;
constexpr Real kUpperLimit = 1e7;
constexpr Real kLowerLimit = 1e-4;

const Text kOverflowText = "Overflow";

bool HoldsReal(Real x) { return std::fabs(x) <= kRealMax; }   // false for inf and nan too

// A non-negative decimal number 0.d1d2d3... x 10^pointAt: `digits` has no leading zero (it is
// empty for zero); digit i (0-based) stands pointAt - 1 - i places left of the point.
struct Decimal {
  std::string digits;
  int pointAt = 0;

  char DigitAt(int i) const {
    return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
  }
};

// The exact decimal value of |x|. A double is m x 2^e with a whole m below 2^53: for e >= 0
// that is a whole number, for e < 0 it is m x 5^-e shifted -e places right of the point. The
// digits come from whole-number arithmetic in base 10^9, so every library and every locale
// gives the same text.
Decimal ExactDecimal(Real x) {
  Decimal d;
  if (!(std::fabs(x) >= kRealMin) || !HoldsReal(x)) return d;   // too small for a Real: zero
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(x), &exponent);   // in [0.5, 1)
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  constexpr std::uint32_t kBase = 1000000000;
  std::vector<std::uint32_t> limbs;   // least significant first
  for (; mantissa != 0; mantissa /= kBase) limbs.push_back(static_cast<std::uint32_t>(mantissa % kBase));
  const auto multiply = [&limbs](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  };
  const int steps = exponent >= 0 ? exponent : -exponent;
  const std::uint32_t factor = exponent >= 0 ? 2 : 5;
  for (int i = 0; i < steps; ++i) multiply(factor);
  std::string all = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs[i]);
    all += std::string(9 - part.size(), '0') + part;
  }
  const std::size_t last = all.find_last_not_of('0');
  d.pointAt = static_cast<int>(all.size()) + (exponent >= 0 ? 0 : exponent);
  d.digits = all.substr(0, last + 1);
  return d;
}

// Keeps the first `keep` significant digits, rounded half up on the digit after them; a
// carry past the first digit adds a digit in front. Every later position reads 0.
Decimal RoundHalfUp(const Decimal& d, int keep) {
  Decimal r;
  if (d.digits.empty() || keep < 0) return r;   // nothing kept and the next digit is 0
  std::string kept;
  for (int i = 0; i < keep; ++i) kept += d.DigitAt(i);
  r.pointAt = d.pointAt;
  if (d.DigitAt(keep) >= '5') {
    int i = keep - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<std::size_t>(i)];
    } else {
      kept.insert(kept.begin(), '1');
      ++r.pointAt;
    }
  }
  const std::size_t first = kept.find_first_not_of('0');
  if (first == std::string::npos) return Decimal{};   // everything rounded away
  r.digits = kept.substr(first);
  r.pointAt -= static_cast<int>(first);
  return r;
}

}  // namespace

Text FixedText(Real x, int decimals) {
  if (!HoldsReal(x)) return kOverflowText;
  if (decimals < 0) decimals = 0;
  const Decimal exact = ExactDecimal(x);
  // Significant digits up to the last decimal; never more than 11.
  int keep = exact.pointAt + decimals;
  if (keep > kSignificantDigits) keep = kSignificantDigits;
  const Decimal r = RoundHalfUp(exact, keep);

  Text text;
  // The sign stands even when the value rounds to zero; a Real too small to hold is no value
  // at all and has no sign.
  if (x < 0 && !exact.digits.empty()) text += '-';
  if (r.digits.empty() || r.pointAt <= 0) {
    text += '0';
  } else {
    for (int i = 0; i < r.pointAt; ++i) text += r.DigitAt(i);
  }
  if (decimals > 0) {
    text += '.';
    for (int i = 0; i < decimals; ++i) text += r.digits.empty() ? '0' : r.DigitAt(r.pointAt + i);
  }
  return text;
}

Text ScientificText(Real x) {
  if (!HoldsReal(x)) return kOverflowText;
  const Decimal exact = ExactDecimal(x);
  const Decimal r = RoundHalfUp(exact, kSignificantDigits);
  const int exponent = r.digits.empty() ? 0 : r.pointAt - 1;

  Text text;
  text += x < 0 && !exact.digits.empty() ? '-' : ' ';
  text += r.DigitAt(0);
  text += '.';
  for (int i = 1; i < kSignificantDigits; ++i) text += r.DigitAt(i);
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  const int size = std::abs(exponent);
  text += static_cast<char>('0' + size / 10);
  text += static_cast<char>('0' + size % 10);
  return text;
}

Text ResultText(Real x) {
  if (!HoldsReal(x)) return kOverflowText;
  const Real size = std::fabs(x);
  if (size < kZeroLimit) return FixedText(0, 5);   // tiny negatives too: never -0.00000
  if (size > kUpperLimit || size < kLowerLimit) return ScientificText(x);
  return FixedText(x, 5);
}

}  // namespace grapheos
