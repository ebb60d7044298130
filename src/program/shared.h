// Small console and text routines that every subsystem shares.
#pragma once

#include <string_view>

#include "program/types.h"

namespace grapheos {

void Beep();          // the bell, unless SilentMode
void BeepAlways();    // the bell, even under SilentMode
void FlushKeyboard(); // empties the type-ahead buffer
Text LowerCase(std::string_view text);      // only A to Z change
int TrimmedLength(std::string_view text);   // position of the last byte above the blank
bool IsDeviceName(std::string_view text);   // CON, PRN, NUL, LPT1-4, COM1-4, AUX, CLOCK$

}  // namespace grapheos
