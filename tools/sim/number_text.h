#pragma once

#include <string_view>

// Reads the whole text as one integer the way strtoll and strtoull read with base 0: leading white
// space, an optional sign, then "0x" for hexadecimal, a leading 0 for octal, decimal otherwise.
// False when anything follows the number or the value is out of range; value is then unchanged.
bool ParseWholeNumber(std::string_view text, long long* value);
// As above for an unsigned value; a minus sign negates it modulo 2^64, as strtoull does.
bool ParseWholeNumber(std::string_view text, unsigned long long* value);
