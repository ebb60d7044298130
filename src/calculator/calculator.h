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

// The line each command shows, built apart from the screen. A value, step or result beyond
// the Real range makes the whole line "Overflow"; a step too small for a Real is zero.
Text EquationText(Real x1, Real y1, Real x2, Real y2);
Text ScaledEquationText(Real x1, Real y1, Real x2, Real y2, Real sc);
Text InterceptsText(Real a, Real b, Real c);   // empty when neither intercept exists
Text SolutionText(Real a1, Real b1, Real c1, Real a2, Real b2, Real c2);
Text SumText(const Real* values, int n);
Text DifferenceText(const Real* values);
Text ProductText(const Real* values, int n);
Text QuotientText(const Real* values);
Text CrossProductText(const Real* values);

// The text forms of a Real. A value the Real cannot hold (beyond kRealMax, inf, nan) reads
// "Overflow"; one below kRealMin is zero.
Text FixedText(Real x, int decimals);
Text ScientificText(Real x);
Text ResultText(Real x);

}  // namespace grapheos
