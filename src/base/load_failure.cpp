/*
 * Appends the file in parentheses: "bad header" and "a.png" give "bad header (a.png)".
 */
#include "base/load_failure.h"

load_failure failure_in(std::string_view message, std::string_view file, bool logged) {
    std::string text(message);
    text.append(" (").append(file).append(")");
    return {std::move(text), logged};
}
