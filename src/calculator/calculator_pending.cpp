// Operations not built yet. Each moves out of this file when it is built.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "calculator/calculator.h"
#include <cstdlib>

namespace grapheos {

void ShowEquation(Real x1, Real y1, Real x2, Real y2) {}
void ShowScaledEquation(Real x1, Real y1, Real x2, Real y2, Real sc) {}
void ShowIntercepts(Real a, Real b, Real c) {}
void SolveTwoEquations(Real a1, Real b1, Real c1, Real a2, Real b2, Real c2) {}
void ShowSum(const Real* values, int n) {}
void ShowDifference(const Real* values) {}
void ShowProduct(const Real* values, int n) {}
void ShowQuotient(const Real* values) {}
void ShowCrossProduct(const Real* values) {}
Text FixedText(Real x, int decimals) { return {}; }
Text ScientificText(Real x) { return {}; }
Text ResultText(Real x) { return {}; }

}  // namespace grapheos
