// The text forms of a Real: rounding half up on the exact value, 11 significant digits.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "calculator/calculator.h"

namespace {

using grapheos::Real;

struct FixedCase {
  Real x;
  int decimals;
  const char* text;
};

TEST(ResultText, FixedText) {
  const Real inf = std::numeric_limits<Real>::infinity();
  const FixedCase cases[] = {
      {1.0 / 3, 5, "0.33333"},
      {2, 3, "2.000"},
      {123456.123456789, 5, "123456.12346"},       // 11 significant digits
      {9999999.123456, 5, "9999999.12350"},        // later positions read 0
      {9.9999996, 5, "10.00000"},                  // carry past the first digit
      {-9.9999996, 5, "-10.00000"},
      {99999999999.5, 5, "100000000000.00000"},    // rounded at the 11th digit, not the 5th decimal
      {99999999999.4, 3, "99999999999.000"},
      {999999.999996, 5, "1000000.00000"},
      {12345678901234.0, 0, "12345678901000"},
      {2.5, 0, "3"},                               // no point without decimals
      {-2.5, 0, "-3"},
      {0.125, 2, "0.13"},                          // an exact half goes up
      {1.0005, 3, "1.000"},                        // its exact value lies below the half
      {2.675, 2, "2.67"},
      {0.0005, 3, "0.001"},                        // exact value just above the half
      {0.0004, 3, "0.000"},
      {1e-5, 5, "0.00001"},
      {1e-5, 3, "0.000"},
      {-1e-5, 3, "-0.000"},                        // the sign stays on a rounded-away value
      {-1e-11, 3, "-0.000"},
      {0, 3, "0.000"},
      {-0.0, 3, "0.000"},                          // a Real zero has no sign
      {-1e-40, 3, "0.000"},                        // below the Real range: zero
      {1.7e38, 3, "170000000000000000000000000000000000000.000"},
      {-1.7e38, 0, "-170000000000000000000000000000000000000"},
      {1.8e38, 3, "Overflow"},
      {inf, 3, "Overflow"},
      {-inf, 5, "Overflow"},
      {std::numeric_limits<Real>::quiet_NaN(), 5, "Overflow"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(grapheos::FixedText(c.x, c.decimals), c.text) << c.x << " with " << c.decimals;
}

struct TextCase {
  Real x;
  const char* text;
};

TEST(ResultText, ScientificText) {
  const TextCase cases[] = {
      {1e8, " 1.0000000000E+08"},
      {-5e-5, "-5.0000000000E-05"},
      {12345678.9, " 1.2345678900E+07"},
      {1.0 / 3, " 3.3333333333E-01"},
      {2.0 / 3, " 6.6666666667E-01"},
      {-1.23456789012345e-7, "-1.2345678901E-07"},
      {4.00000000005, " 4.0000000001E+00"},        // exact value just above the half
      {9.99999999995, " 1.0000000000E+01"},        // carry raises the exponent
      {99999999999.5, " 1.0000000000E+11"},
      {1e-5, " 1.0000000000E-05"},
      {1.7e38, " 1.7000000000E+38"},
      {-1.7e38, "-1.7000000000E+38"},
      {2.9e-39, " 2.9000000000E-39"},
      {0, " 0.0000000000E+00"},
      {1e-40, " 0.0000000000E+00"},
      {1e39, "Overflow"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(grapheos::ScientificText(c.x), c.text) << c.x;
    if (std::string(c.text) != "Overflow") {
      EXPECT_EQ(grapheos::ScientificText(c.x).size(), 17u);
    }
  }
}

TEST(ResultText, ChoosesByTheLimits) {
  const TextCase cases[] = {
      {6, "6.00000"},
      {-2, "-2.00000"},
      {1e7, "10000000.00000"},                     // the upper limit is fixed
      {9999999.999996, "10000000.00000"},
      {10000000.000001, " 1.0000000000E+07"},
      {1e8, " 1.0000000000E+08"},
      {-1e8, "-1.0000000000E+08"},
      {1e-4, "0.00010"},                           // the lower limit is fixed
      {9.9999999e-5, " 9.9999999000E-05"},
      {1e-5, " 1.0000000000E-05"},
      {1e-10, " 1.0000000000E-10"},                // the zero limit is a number
      {9.99e-11, "0.00000"},
      {1e-11, "0.00000"},
      {-1e-11, "0.00000"},                         // never -0.00000
      {-0.0, "0.00000"},
      {1.7e38, " 1.7000000000E+38"},
      {1e39, "Overflow"},
      {std::numeric_limits<Real>::infinity(), "Overflow"},
  };
  for (const auto& c : cases) EXPECT_EQ(grapheos::ResultText(c.x), c.text) << c.x;
}

}  // namespace
