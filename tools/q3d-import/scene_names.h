#pragma once
#include <set>
#include <string>
#include <string_view>

// Names for one table of the scene (objects, materials, cameras, lights). The scripts copy every name
// into a token of at most 29 characters and stop at quotes and braces, so a name keeps letters, digits
// and "_.-" (anything else becomes "_"), is cut to 29 characters and made unique in its table by a
// numbered ending. An empty name takes the fallback.
class scene_names {
public:
    static constexpr std::size_t max_length = 29;

    std::string add(std::string_view wanted, std::string_view fallback);

private:
    std::set<std::string> taken_;
};
