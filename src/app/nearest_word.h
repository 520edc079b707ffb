#pragma once
#include <span>
#include <string_view>

// The word of the list closest to `word` by edit distance (insertions, deletions, changes), the
// earlier one on a tie; empty for an empty list.
std::string_view nearest_word(std::string_view word, std::span<const std::string_view> words);
