#include "app/frame_rate_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

std::string frame_rate_text(double rate) {
    if (!std::isfinite(rate) || rate < 0.0) return "no frames timed";
    // The largest double has 309 integer digits; "%.4f" rounds the exact value to four decimals.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.4f", rate);
    const char* point = std::strchr(digits, '.');
    std::string text(digits, std::size_t(point - digits));
    if (text == "0") text.clear();
    text += '.';
    text += point[1];
    text += " fps";
    return text;
}
