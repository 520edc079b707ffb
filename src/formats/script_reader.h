#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "base/load_failure.h"

// The text syntax shared by the companion scripts of a scene: blocks of `key = "value";` settings.
// allocQXM reads a file into a cleaned text (comments, line breaks and repeated spaces removed); the
// cursor operations walk that text by character index and return -1 when there is nothing more.
// Every scan is bounded by the text, so a missing brace, semicolon or closing quote only ends a walk.
// A walk costs time in proportion to the text: no scan for a block's parts reaches past the block's "}",
// no scan for a setting's value past the setting's ";", and a token read looks at 30 characters at most.
// So a block without "{" has no settings (it does not borrow the next block's), a setting without ";"
// is its block's last, and a value is the quoted text that follows its key before any ";", "{" or "}".

// A token copied out of the text: at most 29 characters and a NUL. Longer tokens are cut, and say so.
struct script_token {
    static constexpr std::size_t capacity = 29;

    char text[capacity + 1] = {};
    std::size_t length = 0;
    bool truncated = false;

    std::string_view view() const { return {text, length}; }
    bool operator==(std::string_view other) const { return !truncated && view() == other; }
};

// A token that was cut would name another thing, so the script fails with
// "<owner>: a name or value is longer than 29 characters" and the script's path.
load_failure cut_token_failure(const char* owner, const char* script_path);

// Cleans script source held in memory (what allocQXM does after reading the file).
std::string clean_script(std::string_view source);

// Reads and cleans a script file into text; a file that cannot be read fails with
// "allocQXM : File QXM non trovato" and the path.
load_failure allocQXM(const char* path, std::string& text);

int skip_blanks(std::string_view text, int pos);
int next_block(std::string_view text, int pos);
int open_block(std::string_view text, int pos);
int first_key(std::string_view text, int pos);
int next_key(std::string_view text, int pos);

script_token read_word(std::string_view text, int pos);
script_token read_key(std::string_view text, int pos);
script_token read_quoted(std::string_view text, int pos);

// A decimal number that may use a comma as separator; text without a leading number gives 0.
float parse_number(std::string_view text);
// A whole number with atoi's reading (leading number, rest ignored, none gives 0), held to int range.
int parse_integer(std::string_view text);

// The token in upper case (keyword values are matched in any letter case).
script_token to_upper(const script_token& token);

// The standard walk: visit(word, pos) for every block of the text, pos at its block word.
template <class Visit>
void for_each_block(std::string_view text, Visit visit) {
    for (int pos = skip_blanks(text, 0); pos != -1; pos = next_block(text, pos)) visit(read_word(text, pos), pos);
}

// visit(key, pos) for every setting of the block whose word is at block_pos, pos at the key.
template <class Visit>
void for_each_setting(std::string_view text, int block_pos, Visit visit) {
    for (int key = first_key(text, open_block(text, block_pos)); key != -1; key = next_key(text, key))
        visit(read_key(text, key), key);
}
