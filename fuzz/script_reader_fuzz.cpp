// Cleans any bytes as a script and walks every block and setting the way the script loaders do,
// reading every token and number: nothing may leave the text or a token.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/script_reader.h"

// Keeps the results alive so that no reading is optimised away.
volatile std::size_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text = clean_script(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t seen = 0;
    for_each_block(text, [&](const script_token& word, int pos) {
        seen += word.length + read_quoted(text, pos).length;
        for_each_setting(text, pos, [&](const script_token& key, int at) {
            script_token value = to_upper(read_quoted(text, at));
            seen += key.length + value.length;
            seen += static_cast<std::size_t>(parse_number(value.view()) != 0.0f);
            seen += static_cast<std::size_t>(parse_integer(value.view()) != 0);
        });
    });
    // Arbitrary positions, the ends of the text and beyond included.
    for (int pos = -1; pos <= static_cast<int>(text.size()) + 1; pos += 7) {
        seen += static_cast<std::size_t>(next_block(text, pos) + open_block(text, pos) + next_key(text, pos));
        seen += read_word(text, pos).length + read_key(text, pos).length;
    }
    g_sink = seen;
    return 0;
}
