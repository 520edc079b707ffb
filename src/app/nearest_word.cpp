/*
 * Finds the word of a list nearest to a given word by edit distance. The distance is computed one
 * table row at a time, which keeps memory to the length of the second word.
 */
#include "app/nearest_word.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // The three choices are deletion, insertion, and change or keep; diagonal holds the
            // previous row's value at j-1. For example, "cat" to "cut" costs 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string_view nearest_word(std::string_view word, std::span<const std::string_view> words) {
    std::string_view best;
    std::size_t best_distance = 0;
    for (std::string_view candidate : words) {
        const std::size_t d = edit_distance(word, candidate);
        // The strict < keeps the earlier candidate on a tie; the first candidate is always taken.
        if (best.empty() || d < best_distance) {
            best = candidate;
            best_distance = d;
        }
    }
    return best;
}
