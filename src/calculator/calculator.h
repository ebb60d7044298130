// The calculator: nine commands, each showing exactly one line on the message row.
#pragma once

#include "program/types.h"

namespace grapheos {

// values[0] is the first number after the keyword.
void ShowEquation(Real x1, Real y1, Real x2, Real y2);
void ShowScaledEquation(Real x1, Real y1, Real x2, Real y2, Real sc);
void ShowIntercepts(Real a, Real b, Real c);
void SolveTwoEquations(Real a1, Real b1, Real c1, Real a2, Real b2, Real c2);
void ShowSum(const Real* values, int n);
void ShowDifference(const Real* values);
void ShowProduct(const Real* values, int n);
void ShowQuotient(const Real* values);
void ShowCrossProduct(const Real* values);

// The text forms of a Real.
Text FixedText(Real x, int decimals);
Text ScientificText(Real x);
Text ResultText(Real x);

}  // namespace grapheos
