/*
 * Implements scene_names::add: each disallowed character becomes "_", the name is cut to 29
 * characters, and a taken name gets ".1", ".2" and so on, with the base cut back so the whole
 * still fits in 29.
 */
#include "scene_names.h"

namespace {

bool allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

}  // namespace

std::string scene_names::add(std::string_view wanted, std::string_view fallback) {
    std::string clean;
    for (char c : wanted.empty() ? fallback : wanted) clean += allowed(c) ? c : '_';
    if (clean.empty()) clean = std::string(fallback.empty() ? "unnamed" : fallback);
    if (clean.size() > max_length) clean.resize(max_length);
    std::string name = clean;
    for (int n = 1; taken_.count(name) != 0; ++n) {
        std::string ending = ".";
        ending += std::to_string(n);
        name = clean.substr(0, max_length - ending.size()) + ending;
    }
    taken_.insert(name);
    return name;
}
