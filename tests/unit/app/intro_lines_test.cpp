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

TEST(IntroLines, ColoursFadeFromLightToDark) {
    const uint32_t expected[3][16] = {
        {0xFFFFFF, 0xDDEEFF, 0xCCEEFF, 0xBBCCEE, 0xAACCEE, 0x99AAEE, 0x8899DD, 0x7788DD, 0x6677CC, 0x5566CC,
         0x4455BB, 0x3344BB, 0x2233AA, 0x1122AA, 0xFFFFFF, 0xFFFFFF},
        {0xFFFFFF, 0xFFDDEE, 0xFFCCEE, 0xEEBBCC, 0xEEAACC, 0xEE99AA, 0xDD8899, 0xDD7788, 0xCC6677, 0xCC5566,
         0xBB4455, 0xBB3344, 0xAA2233, 0xAA1122, 0xFFFFFF, 0xFFFFFF},
        {0xFFFFFF, 0xEEFFDD, 0xEEFFCC, 0xCCEEBB, 0xCCEEAA, 0xAAEE99, 0x99DD88, 0x88DD77, 0x77CC66, 0x66CC55,
         0x55BB44, 0x44BB33, 0x33AA22, 0x22AA11, 0xFFFFFF, 0xFFFFFF},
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
