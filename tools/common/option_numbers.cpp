/*
 * Parses command-line numbers from C strings with strtod and strtol. Each parser accepts a value
 * only if the whole text is the number and it is in range. On failure the output is left
 * untouched.
 */
#include "option_numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

bool read_decimal(const char* text, double& out) {
    char* end = nullptr;
    // errno has to be cleared first, because strtod sets it only on overflow and never clears it.
    errno = 0;
    const double value = std::strtod(text, &end);
    // The end check rejects empty text and trailing text such as "2.5s". isfinite rejects "inf"
    // and "nan", which strtod accepts.
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool parse_option_seconds(std::string_view option, const char* text, std::optional<double>& out, std::string& error) {
    double value = 0;
    if (!read_decimal(text, value) || value < 0) {
        error = std::string(option) + ": not a number of seconds >= 0: '" + text + "'";
        return false;
    }
    out = value;
    return true;
}

bool parse_option_whole(std::string_view option, const char* text, long low, long high, int32_t& out,
                        std::string& error, const char* unit) {
    char* end = nullptr;
    errno = 0;
    // Base 10 makes "010" read as ten rather than octal.
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || value < low || value > high) {
        error = std::string(option) + ": not a whole number" + (unit ? std::string(" of ") + unit : std::string()) +
                " from " + std::to_string(low) + " to " + std::to_string(high) + ": '" + text + "'";
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}
