// The scrollers' text: sixteen lines each, framed rows of 19 characters in the box layout, colours
// fading line by line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/intro_lines.h"

namespace {

TEST(IntroLines, EveryScrollerFollowsItsBoxLayout) {
    // line by line: T top border, t text, s separator, B bottom border, e empty
    const std::string expected[3] = {"TttstttstttttBee", "TtttsttstttttBee", "TttttsttttsttBee"};
    for (size_t s = 0; s < 3; ++s) {
        ASSERT_EQ(expected[s].size(), 16u);
        for (size_t i = 0; i < 16; ++i) {
            const char* text = scroller_texts[s][i].text;
            SCOPED_TRACE(testing::Message() << "scroller " << s + 1 << " line " << i + 1 << ": '" << text << "'");
            switch (expected[s][i]) {
                case 'T': EXPECT_STREQ(text, "jxxxxxxxxxxxxxxxxxxxe"); break;
                case 'B': EXPECT_STREQ(text, "jyyyyyyyyyyyyyyyyyyye"); break;
                case 's': EXPECT_STREQ(text, "j ----------------- e"); break;
                case 'e': EXPECT_STREQ(text, ""); break;
                default: {
                    ASSERT_EQ(std::strlen(text), 21u);
                    EXPECT_EQ(text[0], 'j');
                    EXPECT_EQ(text[20], 'e');
                    bool has_word = false;
                    // capitals, digits and punctuation only: small letters are the font's frame graphics,
                    // and '@' is a bar
                    for (int c = 1; c < 20; ++c) {
                        const unsigned char ch = static_cast<unsigned char>(text[c]);
                        EXPECT_TRUE((ch >= ' ' && ch <= '?') || (ch >= 'A' && ch <= 'Z')) << "'" << ch << "'";
                        has_word = has_word || (ch >= 'A' && ch <= 'Z');
                    }
                    EXPECT_TRUE(has_word);
                }
            }
        }
    }
}

// Each scroller fades in its own hue from light to less light, never so dark that a row is lost on the
// panel behind it.
TEST(IntroLines, ColoursFadeFromLightToDark) {
    const uint32_t expected[3][16] = {
        {0xFFFFFF, 0xDDEEFF, 0xD3E8FF, 0xCAE3FF, 0xC0DDFF, 0xB7D7FF, 0xADD2FF, 0xA4CCFF, 0x9AC6FF, 0x90C1FF,
         0x87BBFF, 0x7DB5FF, 0x74B0FF, 0x6AAAFF, 0xFFFFFF, 0xFFFFFF},
        {0xFFFFFF, 0xFFDDEE, 0xFFD5E7, 0xFFCDE1, 0xFFC4DA, 0xFFBCD3, 0xFFB4CD, 0xFFACC6, 0xFFA3BF, 0xFF9BB9,
         0xFF93B2, 0xFF8AAB, 0xFF82A5, 0xFF7A9E, 0xFFFFFF, 0xFFFFFF},
        {0xFFFFFF, 0xEEFFDD, 0xE0FAD1, 0xD3F5C5, 0xC6F0B9, 0xB8EBAD, 0xAAE6A1, 0x9DE294, 0x90DD88, 0x82D87C,
         0x74D370, 0x67CE64, 0x5AC958, 0x4CC44C, 0xFFFFFF, 0xFFFFFF},
    };
    for (size_t s = 0; s < 3; ++s)
        for (size_t i = 0; i < 16; ++i)
            EXPECT_EQ(scroller_texts[s][i].colour, expected[s][i]) << "scroller " << s + 1 << " line " << i + 1;
}

TEST(IntroLines, FirstScrollerPointsToTheWebAndTheSecondAgain) {
    auto mentions = [](const scroller_text& lines, const char* word) {
        for (const scroller_line& l : lines)
            if (std::strstr(l.text, word)) return true;
        return false;
    };
    EXPECT_TRUE(mentions(scroller_texts[0], ".EXAMPLE"));
    EXPECT_TRUE(mentions(scroller_texts[1], ".EXAMPLE"));
    EXPECT_TRUE(mentions(scroller_texts[2], "MUSIC"));
}

}  // namespace
