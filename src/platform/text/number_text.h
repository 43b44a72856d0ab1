#pragma once
#include <string>

namespace fm {

// A number as the screen shows it: the general format with up to 7
// significant digits, no trailing zeros and no exponent for ordinary
// magnitudes (0.5 → "0.5", 70 → "70", 1/3 → "0.3333333"). The decimal
// point is always '.', so texts and files read the same on every machine.
std::string number_text(double value);

}  // namespace fm
