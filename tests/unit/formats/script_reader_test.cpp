#include "formats/script_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace std::string_literals;

TEST(script_reader, CleaningRules) {
    struct { std::string source, cleaned; } cases[] = {
        {"a  b   c", "a b c"},
        {"a\tb", "a\tb"},                                       // a tab is an ordinary character
        {"k=\"1\";\r\nj=\"2\";", "k=\"1\";j=\"2\";"},           // line breaks vanish without a space
        {"x=\"1\";// note\nb", "x=\"1\";b"},                    // line comment takes its line feed
        {"a// trailing", "a"},
        {"a/* c */b", "ab"},
        {"a /* c */ b", "a b"},                                 // the space after the comment is rule 5
        {"/* a / b", " b"},                                     // the comment ends at the first slash
        {"a/* never closed", "a"},
        {"\"a  //b /*c*/\"", "\"a  //b /*c*/\""},              // quoted runs are kept whole
        {"\"x\n y\"z", "\"x\n y\"z"},
        {"/\"  x\"", "/\" x\""},                                // a quote after a slash is plain
        {"a/b", "a/b"},
        {"a/", "a/"},
        {"k=\"abc", "k=\"abc"},                                 // unterminated quote runs to the end
        {"a\0b\"c\0d\""s, "ab\"cd\""},                          // NULs never enter the text
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(clean_script(c.source), c.cleaned) << c.source;
}

TEST(script_reader, CursorOperations) {
    //                      0         1         2         3
    //                      0123456789012345678901234567890123456
    const std::string text = " material \"m\"{k=\"1\"; j = \"2\";} x{}";
    EXPECT_EQ(skip_blanks(text, 0), 1);
    EXPECT_EQ(skip_blanks(text, 30), 31);
    EXPECT_EQ(skip_blanks("ab  ", 2), -1);
    EXPECT_EQ(open_block(text, 1), 14);
    EXPECT_EQ(first_key(text, 14), 14);
    EXPECT_EQ(next_key(text, 14), 21);
    EXPECT_EQ(next_key(text, 21), -1);  // "}" follows the last ";"
    EXPECT_EQ(next_block(text, 1), 31);
    EXPECT_EQ(next_block(text, 31), -1);  // the text ends right after the brace
    EXPECT_EQ(first_key(text, 33), -1);
    EXPECT_EQ(open_block(text, 34), -1);  // no "{" left
    EXPECT_EQ(next_key("a=\"1\"", 0), -1);
    EXPECT_EQ(open_block("a}{", 0), -1);   // the block ends before any "{"
    EXPECT_EQ(next_key("a}b;c", 0), -1);   // ... or before its setting's ";"
    EXPECT_EQ(read_quoted("k;\"v\"", 0).length, 0u);  // a value follows its key within the setting
    for (int bad : {-1, -7, 36, 1000}) {
        EXPECT_EQ(skip_blanks(text, bad), -1);
        EXPECT_EQ(next_block(text, bad), -1);
        EXPECT_EQ(open_block(text, bad), -1);
        EXPECT_EQ(first_key(text, bad), -1);
        EXPECT_EQ(next_key(text, bad), -1);
        EXPECT_EQ(read_word(text, bad).length, 0u);
        EXPECT_EQ(read_quoted(text, bad).length, 0u);
    }
}

TEST(script_reader, TokenReaders) {
    struct { std::string text; int pos; script_token (*reader)(std::string_view, int); std::string want; } cases[] = {
        {"material \"m\"{", 0, read_word, "material"},
        {"material\"m\"{", 0, read_word, "material"},
        {"texture = \"a.png\";", 0, read_key, "texture"},
        {"texture=\"a.png\";", 0, read_key, "texture"},
        {"key\t=\"1\";", 0, read_key, "key\t"},
        {"texture = \"a b.png\";", 0, read_quoted, "a b.png"},
        {"name \"open ended", 0, read_quoted, "open ended"},
        {"no quotes here", 0, read_quoted, ""},
        {"x \"\";", 0, read_quoted, ""},
    };
    for (const auto& c : cases) {
        script_token token = c.reader(c.text, c.pos);
        EXPECT_EQ(token.view(), c.want) << c.text;
        EXPECT_FALSE(token.truncated);
        EXPECT_EQ(token.text[token.length], '\0');
    }
}

TEST(script_reader, TokensAreCutAt29Characters) {
    const std::string fits(29, 'a');
    const std::string over(30, 'b');
    script_token kept = read_quoted("\"" + fits + "\"", 0);
    EXPECT_EQ(kept.view(), fits);
    EXPECT_FALSE(kept.truncated);
    EXPECT_TRUE(kept == fits);

    for (script_token cut : {read_quoted("\"" + over + "\"", 0), read_word(over + " x", 0), read_key(over + "=", 0),
                             read_quoted("\"" + over + std::string(500, 'c'), 0)}) {
        EXPECT_TRUE(cut.truncated);
        EXPECT_EQ(cut.length, 29u);
        EXPECT_EQ(cut.text[29], '\0');
        EXPECT_FALSE(cut == std::string(29, 'b'));  // a cut token matches nothing
    }
}

TEST(script_reader, Numbers) {
    struct { const char* text; float want; } floats[] = {
        {"1,5", 1.5f}, {"2.25", 2.25f}, {"-3,5x", -3.5f}, {"abc", 0.0f}, {"", 0.0f}, {"  7", 7.0f}, {"8,5,1", 8.5f},
    };
    for (auto c : floats) EXPECT_EQ(parse_number(c.text), c.want) << c.text;
    EXPECT_TRUE(std::isinf(parse_number("1e999")));
    EXPECT_TRUE(std::isinf(parse_number("-4e40")));

    struct { const char* text; int want; } ints[] = {
        {"300", 300}, {"-7", -7}, {"x", 0}, {"12abc", 12}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (auto c : ints) EXPECT_EQ(parse_integer(c.text), c.want) << c.text;
}

TEST(script_reader, UpperCase) {
    EXPECT_EQ(to_upper(read_quoted("\"bLend50\"", 0)).view(), "BLEND50");
}

// Collects block words, names and settings the way every script kind walks its text.
static std::vector<std::string> walk(const std::string& text) {
    std::vector<std::string> seen;
    for_each_block(text, [&](const script_token& word, int pos) {
        seen.push_back(std::string(word.view()) + ":" + std::string(read_quoted(text, pos).view()));
        for_each_setting(text, pos, [&](const script_token& key, int at) {
            seen.push_back(std::string(key.view()) + "=" + std::string(read_quoted(text, at).view()));
        });
    });
    return seen;
}

TEST(script_reader, StandardWalk) {
    const std::string text = clean_script(
        "material \"a\" {\n  u_tile = \"1,5\";  // tiles\n  zsorting=\"on\";\n}\n"
        "/* other */ light \"b\"{ x = \"2\"; }\n");
    std::vector<std::string> want = {"material:a", "u_tile=1,5", "zsorting=on", "light:b", "x=2"};
    EXPECT_EQ(walk(text), want);
}

// A malformed block keeps to its own braces: without "{" it has no settings, a setting without ";" is
// its last, a key without a quoted value before its ";" has an empty value (the key runs to a space or
// "=", so here it keeps the ";"), and a block without a
// quoted name before its "{" has an empty name. Nothing is taken from the blocks that follow.
TEST(script_reader, MalformedBlocksKeepToTheirBraces) {
    struct { const char* source; std::vector<std::string> seen; } cases[] = {
        {"a \"x\"} b \"y\"{k=\"1\";}", {"a:x", "b:y", "k=1"}},
        {"m \"x\"{k=\"1\" j=\"2\"} n \"y\"{l=\"3\";}", {"m:x", "k=1", "n:y", "l=3"}},
        {"m \"x\"{k; j=\"2\";}", {"m:x", "k;=", "j=2"}},
        {"m {k=\"1\";}", {"m:", "k=1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(walk(clean_script(c.source)), c.seen) << c.source;
}

// Every prefix of a script is a script with a missing quote, semicolon or brace somewhere: the walk
// ends on each of them, and under the sanitizers never leaves the text.
TEST(script_reader, WalkOfEveryPrefixEnds) {
    const std::string full = clean_script("material \"a\" {texture = \"t.png\"; v_tile=\"2\";} material \"b\"{u_tile=\"3\";}");
    for (std::size_t n = 0; n <= full.size(); ++n) {
        const std::string prefix = full.substr(0, n);
        std::vector<std::string> seen = walk(prefix);
        EXPECT_LE(seen.size(), 5u) << prefix;
    }
}

TEST(script_reader, MissingFileFails) {
    std::string text = "kept";
    EXPECT_EQ(allocQXM("/nonexistent/scene.QXM", text).message, "allocQXM : File QXM non trovato (/nonexistent/scene.QXM)");
    EXPECT_EQ(text, "kept");
}

TEST(script_reader, ReadsAndCleansAFile) {
    const std::string path = testing::TempDir() + "script_reader_test.QXM";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("a  b// c\r\nd", f);
    std::fclose(f);
    std::string text;
    EXPECT_EQ(allocQXM(path.c_str(), text).message, "");
    EXPECT_EQ(text, "a bd");
    std::remove(path.c_str());
}
