// The calculator's lines as the user sees them: each command as typed and the message row
// afterwards. Shared by the in-process test and the run of the program.
#pragma once

#include <string>
#include <vector>

namespace calctest {

struct Example {
  const char* typed;     // the command line
  const char* message;   // the message row, exactly
};

inline const std::vector<Example> kExamples = {
    // Equation of the line through two points.
    {"eq 0,2,3,0", "2.000X (+) 3.000Y = 6.000"},
    {"eq 1,0,0,1", "1.000X (+) 1.000Y = 1.000"},      // C was -1: all signs turned
    {"eq 0,0,1,1", "-1.000X (+) 1.000Y = 0.000"},     // C is 0: nothing turned
    {"eq 1,1,1,1", "0.000X (+) 0.000Y = 0.000"},      // one point twice
    {"eq 0,3,3,1", "2.000X (+) 3.000Y = 9.000"},
    {"eq 3,0,0,-2", "2.000X (+) -3.000Y = 6.000"},    // "(+)" stands before a negative B
    {"eq 0,0,1,0.00001", "-0.000X (+) 1.000Y = 0.000"},  // a tiny negative keeps its sign
    {"equation 0,2,3,0", "2.000X (+) 3.000Y = 6.000"},
    // The same, scaled.
    {"es 0,2,3,0,2", "4.000X (+) 6.000Y = 12.000"},
    {"es 0,2,3,0,-1", "-2.000X (+) -3.000Y = -6.000"},
    {"es 0,0,1,1,-1", "1.000X (+) -1.000Y = 0.000"},  // a zero C stays unsigned
    {"es 1,1,1,1,-5", "0.000X (+) 0.000Y = 0.000"},
    // Intercepts.
    {"ic 2,3,6", "X1=0, Y1=2.000; X2=3.000, Y2=0"},
    {"ic 0,3,6", "X1=0, Y1=2.000; "},
    {"ic 2,0,6", "X2=3.000, Y2=0"},
    {"ic 0,0,6", ""},
    {"ic 0.00001,0.00001,6", ""},                     // the limit itself has no intercept
    {"ic 0.0000101,0,1", "X2=99009.901, Y2=0"},
    // Two equations.
    {"sv 1,1,2,1,-1,0", "X = 1.00000; Y = 1.00000"},
    {"sv 1,2,3,2,4,6", "Overflow, no solution"},
    {"sv 1,0,1,0,3,1", "X = 1.00000; Y = 0.33333"},
    // Arithmetic.
    {"ad 1,2,3", "Sum = 6.00000"},
    {"ad 0.1,-0.1", "Sum = 0.00000"},
    {"ad 1e-11,0", "Sum = 0.00000"},
    {"ad -1e-11,0", "Sum = 0.00000"},                 // never -0.00000
    {"ad 1e-10,0", "Sum =  1.0000000000E-10"},        // the zero limit is a number
    {"ad 1.7e38,0", "Sum =  1.7000000000E+38"},
    {"ad 1.7e38,1.7e38", "Overflow"},
    {"sb 5,7", "Difference = -2.00000"},
    {"sb 0,0.00001", "Difference = -1.0000000000E-05"},
    {"sb 1,1", "Difference = 0.00000"},
    {"ml 1000,10000", "Product = 10000000.00000"},    // 10^7 is still fixed
    {"ml 10000,10000", "Product =  1.0000000000E+08"},
    {"ml 0.0001,1", "Product = 0.00010"},             // 10^-4 is still fixed
    {"ml -1,0", "Product = 0.00000"},
    {"ml 1e-6,1e-5", "Product = 0.00000"},
    {"ml 1e20,1e20", "Overflow"},
    {"ml 1e20,1e20,1e-20", "Overflow"},               // the intermediate step overflows
    {"dv 1,3", "Quotient = 0.33333"},
    {"dv 1,0", "Overflow"},
    {"dv 1,100000", "Quotient =  1.0000000000E-05"},
    {"dv 1,10000", "Quotient = 0.00010"},
    {"dv 1,10001", "Quotient =  9.9990001000E-05"},
    {"dv 1,1e-10", "Quotient =  1.0000000000E+10"},   // the limit itself is divided by
    {"dv 1,9e-11", "Overflow"},
    {"dv 1e38,1.0000001e-10", "Overflow"},            // huge dividend, divisor just above the limit
    {"dv -9.9999996,1", "Quotient = -10.00000"},
    {"cr 1,2,3,4", "Cross product = 14.00000"},
    {"cr 1,-1,1,1", "Cross product = 0.00000"},
    {"cr 1e20,1e20,-1e20,1e20", "Overflow"},
};

}  // namespace calctest
