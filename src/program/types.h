// Types every subsystem shares.
#pragma once

#include <cstddef>
#include <string>

namespace grapheos {

// Every coordinate and calculation. The system's Real holds about 11 to 12 significant digits
// and magnitudes from about 2.9e-39 to 1.7e38; double is wider, and the bounds below are
// where the system's own range ends.
using Real = double;
inline constexpr Real kRealMax = 1.7e38;
inline constexpr Real kRealMin = 2.9e-39;

// The system's short text type holds at most 255 bytes.
inline constexpr std::size_t kTextLimit = 255;
using Text = std::string;

}  // namespace grapheos
