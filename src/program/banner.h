// The title line's text, apart from drawing it, so that its cut can be checked.
#pragma once

#include <string_view>

#include "program/types.h"

namespace grapheos {

// "GRAPHEOSs (Ver 1.0) by Prof. <author>; University of Korvala, Norvania", cut to the 80
// characters that one row of the 8 x 8 font holds.
Text TitleLineText(std::string_view authorName);

}  // namespace grapheos
