// The nine calculator commands. Each builds one line and shows it on the message row; nothing
// is drawn and no plane state changes.
#include <cmath>

#include "calculator/calculator.h"
#include "plane/layout.h"

namespace grapheos {

namespace {

constexpr Real kDivisorLimit = 1e-10;       // a smaller divisor gives "Overflow"
constexpr Real kDeterminantLimit = 1e-6;    // a smaller determinant has no solution
constexpr Real kInterceptLimit = 1e-5;      // a coefficient at most this size has no intercept

const Text kOverflowText = "Overflow";

// Arithmetic in the Real range. A value or step beyond it cannot be held by a Real, so the
// calculation is marked overflowed and its line reads "Overflow" instead of a number; a step
// too small for a Real is zero, and zero carries no sign.
struct RealSteps {
  bool overflow = false;

  Real Hold(Real v) {
    const Real size = std::fabs(v);
    if (!(size <= kRealMax)) {   // also inf and nan
      overflow = true;
      return 0;
    }
    if (size < kRealMin) return 0;   // also turns -0 into 0
    return v;
  }
  Real Add(Real a, Real b) { return Hold(a + b); }
  Real Sub(Real a, Real b) { return Hold(a - b); }
  Real Mul(Real a, Real b) { return Hold(a * b); }
  Real Div(Real a, Real b) { return Hold(a / b); }
};

Text Limited(Text text) {
  if (text.size() > kTextLimit) text.resize(kTextLimit);
  return text;
}

// The coefficients of the line through two points, C made non-negative by turning the sign of
// every coefficient that is not zero.
struct Coefficients {
  Real a = 0, b = 0, c = 0;
};

Coefficients LineThrough(RealSteps& r, Real x1, Real y1, Real x2, Real y2) {
  x1 = r.Hold(x1);
  y1 = r.Hold(y1);
  x2 = r.Hold(x2);
  y2 = r.Hold(y2);
  Coefficients k;
  k.a = r.Sub(y1, y2);
  k.b = r.Sub(x2, x1);
  k.c = r.Sub(r.Mul(r.Sub(x2, x1), y2), r.Mul(r.Sub(y2, y1), x2));
  if (k.c < 0) {
    if (k.a != 0) k.a = -k.a;
    if (k.b != 0) k.b = -k.b;
    k.c = -k.c;
  }
  return k;
}

Text CoefficientsText(const Coefficients& k) {
  return FixedText(k.a, 3) + "X (+) " + FixedText(k.b, 3) + "Y = " + FixedText(k.c, 3);
}

}  // namespace

Text EquationText(Real x1, Real y1, Real x2, Real y2) {
  RealSteps r;
  const Coefficients k = LineThrough(r, x1, y1, x2, y2);
  if (r.overflow) return kOverflowText;
  return CoefficientsText(k);
}

Text ScaledEquationText(Real x1, Real y1, Real x2, Real y2, Real sc) {
  RealSteps r;
  Coefficients k = LineThrough(r, x1, y1, x2, y2);
  sc = r.Hold(sc);
  // Scaled after the sign rule: a negative factor leaves C at or below zero.
  k.a = r.Mul(k.a, sc);
  k.b = r.Mul(k.b, sc);
  k.c = r.Mul(k.c, sc);
  if (r.overflow) return kOverflowText;
  return CoefficientsText(k);
}

Text InterceptsText(Real a, Real b, Real c) {
  RealSteps r;
  a = r.Hold(a);
  b = r.Hold(b);
  c = r.Hold(c);
  Text text;
  if (std::fabs(b) > kInterceptLimit) text += "X1=0, Y1=" + FixedText(r.Div(c, b), 3) + "; ";
  if (std::fabs(a) > kInterceptLimit) text += "X2=" + FixedText(r.Div(c, a), 3) + ", Y2=0";
  if (r.overflow) return kOverflowText;
  return text;
}

Text SolutionText(Real a1, Real b1, Real c1, Real a2, Real b2, Real c2) {
  RealSteps r;
  a1 = r.Hold(a1);
  b1 = r.Hold(b1);
  c1 = r.Hold(c1);
  a2 = r.Hold(a2);
  b2 = r.Hold(b2);
  c2 = r.Hold(c2);
  const Real d = r.Sub(r.Mul(a1, b2), r.Mul(a2, b1));
  if (r.overflow) return kOverflowText;
  if (std::fabs(d) < kDeterminantLimit) return "Overflow, no solution";
  const Real x = r.Div(r.Sub(r.Mul(b2, c1), r.Mul(b1, c2)), d);
  const Real y = r.Div(r.Sub(r.Mul(a1, c2), r.Mul(a2, c1)), d);
  if (r.overflow) return kOverflowText;
  return "X = " + FixedText(x, 5) + "; Y = " + FixedText(y, 5);
}

Text SumText(const Real* values, int n) {
  RealSteps r;
  Real sum = 0;
  for (int i = 0; i < n; ++i) sum = r.Add(sum, r.Hold(values[i]));
  if (r.overflow) return kOverflowText;
  return "Sum = " + ResultText(sum);
}

Text DifferenceText(const Real* values) {
  RealSteps r;
  const Real difference = r.Sub(r.Hold(values[0]), r.Hold(values[1]));
  if (r.overflow) return kOverflowText;
  return "Difference = " + ResultText(difference);
}

Text ProductText(const Real* values, int n) {
  RealSteps r;
  Real product = 1;
  for (int i = 0; i < n; ++i) product = r.Mul(product, r.Hold(values[i]));
  if (r.overflow) return kOverflowText;
  return "Product = " + ResultText(product);
}

Text QuotientText(const Real* values) {
  RealSteps r;
  const Real a = r.Hold(values[0]);
  const Real b = r.Hold(values[1]);
  if (std::fabs(b) < kDivisorLimit) return kOverflowText;   // the limit itself is divided by
  const Real quotient = r.Div(a, b);
  if (r.overflow) return kOverflowText;
  return "Quotient = " + ResultText(quotient);
}

Text CrossProductText(const Real* values) {
  RealSteps r;
  const Real a = r.Hold(values[0]), b = r.Hold(values[1]);
  const Real c = r.Hold(values[2]), d = r.Hold(values[3]);
  const Real cross = r.Add(r.Mul(a, b), r.Mul(c, d));
  if (r.overflow) return kOverflowText;
  return "Cross product = " + ResultText(cross);
}

void ShowEquation(Real x1, Real y1, Real x2, Real y2) {
  ShowMessage(Limited(EquationText(x1, y1, x2, y2)));
}

void ShowScaledEquation(Real x1, Real y1, Real x2, Real y2, Real sc) {
  ShowMessage(Limited(ScaledEquationText(x1, y1, x2, y2, sc)));
}

void ShowIntercepts(Real a, Real b, Real c) {
  const Text text = InterceptsText(a, b, c);
  if (text.empty()) {
    ClearRow(1);   // neither intercept: the row is only cleared
  } else {
    ShowMessage(Limited(text));
  }
}

void SolveTwoEquations(Real a1, Real b1, Real c1, Real a2, Real b2, Real c2) {
  ShowMessage(Limited(SolutionText(a1, b1, c1, a2, b2, c2)));
}

void ShowSum(const Real* values, int n) { ShowMessage(Limited(SumText(values, n))); }

void ShowDifference(const Real* values) { ShowMessage(Limited(DifferenceText(values))); }

void ShowProduct(const Real* values, int n) { ShowMessage(Limited(ProductText(values, n))); }

void ShowQuotient(const Real* values) { ShowMessage(Limited(QuotientText(values))); }

void ShowCrossProduct(const Real* values) { ShowMessage(Limited(CrossProductText(values))); }

}  // namespace grapheos
