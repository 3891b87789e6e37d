/*
 * Turns text into 64-bit integers in two steps: ParseMagnitude strips white space, sign and base
 * prefix and reads the digits, then the calling overload applies the sign and its own range rule.
 */
#include "number_text.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace {

// Reads the sign and the digits of text; false unless the whole text is one number.
bool ParseMagnitude(std::string_view text, bool* negative, unsigned long long* magnitude)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    *negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    int base = 10;
    // "0x1F" is read as 1F in base 16. "0x" without a hex digit after it falls through to the
    // octal branch and fails on the x, and a lone "0" stays decimal.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(text[2]))) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '0') {
        base = 8;
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return false;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, *magnitude, base);
    return error == std::errc() && last == end;
}

} // namespace

bool ParseWholeNumber(std::string_view text, long long* value)
{
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ParseMagnitude(text, &negative, &magnitude))
        return false;
    constexpr unsigned long long kMax = std::numeric_limits<long long>::max();
    // The negative range reaches one further: 9223372036854775808 is refused, but with a minus
    // sign it gives the smallest long long.
    if (magnitude > kMax + (negative ? 1 : 0))
        return false;
    *value = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
    return true;
}

bool ParseWholeNumber(std::string_view text, unsigned long long* value)
{
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ParseMagnitude(text, &negative, &magnitude))
        return false;
    *value = negative ? 0ULL - magnitude : magnitude;
    return true;
}
