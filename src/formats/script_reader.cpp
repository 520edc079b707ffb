#include "formats/script_reader.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/whole_file.h"

namespace {

bool valid(std::string_view text, int pos) {
    return pos >= 0 && static_cast<std::size_t>(pos) < text.size();
}

// Index of the first c at or after pos, or -1.
int find_char(std::string_view text, int pos, char c) {
    if (!valid(text, pos)) return -1;
    std::size_t at = text.find(c, static_cast<std::size_t>(pos));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Index of the first non-space at or after pos, or -1 at the end of the text.
int past_spaces(std::string_view text, int pos) {
    if (!valid(text, pos)) return -1;
    std::size_t at = text.find_first_not_of(' ', static_cast<std::size_t>(pos));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Index of the first of stops at or after pos, or -1.
int find_first(std::string_view text, int pos, std::string_view stops) {
    if (!valid(text, pos)) return -1;
    std::size_t at = text.find_first_of(stops, static_cast<std::size_t>(pos));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The characters from begin up to the first of stops or the end of the text. Only one character past the
// token's capacity is looked at: enough to know that it was cut, and a read costs no more than that
// however far the next stop is.
script_token read_token(std::string_view text, std::size_t begin, std::string_view stops) {
    script_token token;
    const std::size_t window = std::min(text.size() - begin, script_token::capacity + 1);
    const std::size_t end = text.substr(begin, window).find_first_of(stops);
    std::size_t length = end == std::string_view::npos ? window : end;
    if (length > script_token::capacity) {
        length = script_token::capacity;
        token.truncated = true;
    }
    text.copy(token.text, length, begin);
    token.text[length] = '\0';
    token.length = length;
    return token;
}

// Characters from pos up to the first of stops (or the end of the text).
script_token read_until(std::string_view text, int pos, std::string_view stops) {
    if (!valid(text, pos)) return {};
    return read_token(text, static_cast<std::size_t>(pos), stops);
}

// The plain-character rules: one space for a run of spaces, line breaks and NULs dropped.
void put_plain(std::string& out, char c) {
    if (c == '\n' || c == '\r' || c == '\0') return;
    if (c == ' ' && !out.empty() && out.back() == ' ') return;
    out.push_back(c);
}

}  // namespace

load_failure cut_token_failure(const char* owner, const char* script_path) {
    return failure_in(std::string(owner) + ": a name or value is longer than 29 characters", script_path);
}

std::string clean_script(std::string_view source) {
    std::string out;
    out.reserve(source.size());
    std::size_t i = 0;
    const std::size_t n = source.size();
    while (i < n) {
        char c = source[i++];
        if (c == '"') {
            // Quoted runs are kept as written, line breaks included; NULs never enter the text.
            out.push_back('"');
            while (i < n) {
                char q = source[i++];
                if (q != '\0') out.push_back(q);
                if (q == '"') break;
            }
        } else if (c == '/' && i < n && source[i] == '/') {
            std::size_t eol = source.find('\n', i);
            i = eol == std::string_view::npos ? n : eol + 1;
        } else if (c == '/' && i < n && source[i] == '*') {
            // A block comment ends at the next slash, whatever precedes it.
            std::size_t close = source.find('/', i + 1);
            if (close == std::string_view::npos) break;
            i = close + 1;
            if (i < n) put_plain(out, source[i++]);
        } else if (c == '/') {
            out.push_back('/');
            if (i < n) put_plain(out, source[i++]);
        } else {
            put_plain(out, c);
        }
    }
    return out;
}

load_failure allocQXM(const char* path, std::string& text) {
    std::vector<uint8_t> bytes;
    if (load_whole_file(path, bytes) != file_read::ok) return failure_in("allocQXM : File QXM non trovato", path);
    text = clean_script(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return {};
}

int skip_blanks(std::string_view text, int pos) { return past_spaces(text, pos); }

int next_block(std::string_view text, int pos) {
    int brace = find_char(text, pos, '}');
    return brace < 0 ? -1 : past_spaces(text, brace + 1);
}

int open_block(std::string_view text, int pos) {
    int brace = find_first(text, pos, "{}");
    return brace < 0 || text[static_cast<std::size_t>(brace)] == '}' ? -1 : brace + 1;
}

int first_key(std::string_view text, int pos) {
    int at = past_spaces(text, pos);
    return at < 0 || text[static_cast<std::size_t>(at)] == '}' ? -1 : at;
}

int next_key(std::string_view text, int pos) {
    int semicolon = find_first(text, pos, ";}");
    return semicolon < 0 || text[static_cast<std::size_t>(semicolon)] == '}' ? -1 : first_key(text, semicolon + 1);
}

script_token read_word(std::string_view text, int pos) { return read_until(text, pos, " \""); }

script_token read_key(std::string_view text, int pos) { return read_until(text, pos, " ="); }

script_token read_quoted(std::string_view text, int pos) {
    int open = find_first(text, pos, "\";{}");
    if (open < 0 || text[static_cast<std::size_t>(open)] != '"') return {};
    return read_token(text, static_cast<std::size_t>(open) + 1, "\"");
}

float parse_number(std::string_view text) {
    std::string number(text);
    for (char& c : number)
        if (c == ',') c = '.';
    double value = std::strtod(number.c_str(), nullptr);
    // Beyond float range the conversion itself is undefined: give the infinity IEEE would.
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

int parse_integer(std::string_view text) {
    std::string number(text);
    long value = std::strtol(number.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

script_token to_upper(const script_token& token) {
    script_token upper = token;
    for (std::size_t i = 0; i < upper.length; ++i)
        upper.text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper.text[i])));
    return upper;
}
