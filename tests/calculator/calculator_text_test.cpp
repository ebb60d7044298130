// Each command's line, built in process from the numbers as typed.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <string>

#include "calculator/calculator.h"
#include "calculator/examples.h"

namespace {

using grapheos::Real;
using grapheos::Text;

// The line a typed command shows, calling the command's text builder with the numbers in
// the order typed (the way the interpreter hands them over).
Text LineFor(const std::string& typed) {
  const std::size_t blank = typed.find(' ');
  const std::string keyword = typed.substr(0, blank);
  std::array<Real, 25> v{};
  int n = 0;
  for (std::size_t at = blank + 1; at != 0 && at <= typed.size(); ++n) {
    const std::size_t comma = typed.find(',', at);
    v[static_cast<std::size_t>(n)] = std::strtod(typed.substr(at, comma - at).c_str(), nullptr);
    at = comma == std::string::npos ? 0 : comma + 1;
  }
  if (keyword == "eq" || keyword == "equation") return grapheos::EquationText(v[0], v[1], v[2], v[3]);
  if (keyword == "es") return grapheos::ScaledEquationText(v[0], v[1], v[2], v[3], v[4]);
  if (keyword == "ic") return grapheos::InterceptsText(v[0], v[1], v[2]);
  if (keyword == "sv") return grapheos::SolutionText(v[0], v[1], v[2], v[3], v[4], v[5]);
  if (keyword == "ad") return grapheos::SumText(v.data(), n);
  if (keyword == "sb") return grapheos::DifferenceText(v.data());
  if (keyword == "ml") return grapheos::ProductText(v.data(), n);
  if (keyword == "dv") return grapheos::QuotientText(v.data());
  if (keyword == "cr") return grapheos::CrossProductText(v.data());
  return "unknown keyword " + keyword;
}

TEST(CalculatorLines, EveryExampleInProcess) {
  for (const auto& e : calctest::kExamples) EXPECT_EQ(LineFor(e.typed), e.message) << e.typed;
}

// Values no typed number can give, but a caller can: nothing beyond the Real range, inf or
// nan ever reaches the row as a number.
TEST(CalculatorLines, ValuesBeyondTheRealRangeReadOverflow) {
  const Real inf = std::numeric_limits<Real>::infinity();
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  const Real big[] = {1e39, inf, 0};
  const Real bigSum[] = {inf, -inf};
  const Real nanPair[] = {nan, 1};
  EXPECT_EQ(grapheos::SumText(big, 3), "Overflow");
  EXPECT_EQ(grapheos::SumText(bigSum, 2), "Overflow");
  EXPECT_EQ(grapheos::DifferenceText(nanPair), "Overflow");
  EXPECT_EQ(grapheos::QuotientText(big), "Overflow");
  EXPECT_EQ(grapheos::EquationText(0, 1e38, 1e38, 0), "Overflow");    // C = 10^76
  EXPECT_EQ(grapheos::EquationText(1.7e38, 0, -1.7e38, 0), "Overflow");  // B = -3.4e38
  EXPECT_EQ(grapheos::ScaledEquationText(0, 2, 3, 0, 1e38), "Overflow");
  EXPECT_EQ(grapheos::InterceptsText(1, 1e-4, 1e38), "Overflow");    // c / b alone overflows
  EXPECT_EQ(grapheos::SolutionText(1e20, 0, 1, 0, 1e20, 1), "Overflow");   // D = 10^40
  EXPECT_EQ(grapheos::SolutionText(1e-3, 0, 1e38, 0, 1e-3, 1), "Overflow");  // X = 10^41
  EXPECT_EQ(grapheos::SolutionText(1, 0, nan, 0, 1, 1), "Overflow");
}

// A step too small for a Real is zero before the next step uses it.
TEST(CalculatorLines, StepsBelowTheRealRangeAreZero) {
  const Real tiny[] = {1e-20, 1e-20, 1e30};   // 10^-40 vanishes before the last factor
  EXPECT_EQ(grapheos::ProductText(tiny, 3), "Product = 0.00000");
  const Real negativeZero[] = {-0.0, 0.0};
  EXPECT_EQ(grapheos::DifferenceText(negativeZero), "Difference = 0.00000");
  EXPECT_EQ(grapheos::EquationText(-0.0, 0, 0, -0.0), "0.000X (+) 0.000Y = 0.000");
}

}  // namespace
