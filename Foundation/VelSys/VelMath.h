#pragma once
// Rounding helpers of the system library.
#include <cstdint>

namespace VelSys {

// The nearest integer of a double; halves are rounded away from zero (2.5 -> 3, -2.5 -> -3).
// Values beyond the int range saturate at its ends; NaN gives 0.
int iround(double value);

// a * b / c with a 64-bit product and the quotient rounded to the nearest integer, halves away
// from zero. A zero divisor gives 0; a quotient beyond the int range saturates at its ends.
int muldiv(int a, int b, int c);

} // namespace VelSys
