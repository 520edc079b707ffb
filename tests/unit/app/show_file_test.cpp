/*
 * Tests the show file reader and writer. Writing the default programme, reading it back and
 * writing again must give the same text. Default scrollers must yield the compiled-in lines, and
 * row characters must become the font's codes. Each malformed input must be reported as
 * "show.toml:line:column:" with a message. Every problem in a file must be reported, not only the
 * first. The nearest-word helper suggests a known key by edit distance. problems_text joins every
 * described problem, and small_show prefixes a valid one-scroller show.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/intro_lines.h"
#include "app/intro_schedule.h"
#include "app/nearest_word.h"
#include "app/scroller_lines.h"
#include "app/show_default.h"
#include "app/show_file.h"
#include "app/show_file_writer.h"

namespace {

std::string problems_text(const std::vector<show_problem>& problems) {
    std::string text;
    for (const show_problem& p : problems) text += describe(p, "show.toml") + "\n";
    return text;
}

// A small valid show: one scroller and whatever `extra` adds.
std::string small_show(const std::string& extra = "") {
    return "[[scroller]]\n"
           "window = [0.0, 0.5]\n"
           "rows = [[\"HELLO\", 0xFFFFFF]]\n" +
           extra;
}

}  // namespace

TEST(ShowFile, DefaultProgrammeReadsBackUnchanged) {
    const show_programme original = default_programme();
    const std::string text = write_show_file(original);
    show_programme read;
    const std::vector<show_problem> problems = read_show_file(text, read);
    ASSERT_TRUE(problems.empty()) << problems_text(problems);
    // The text must survive a read and rewrite unchanged, so no field may be lost or reformatted.
    EXPECT_EQ(write_show_file(read), text);
    ASSERT_EQ(read.scrollers.size(), 3u);
    // Exact equality shows that decimals such as 0.33 and floats such as 0.08f come back without
    // rounding drift.
    EXPECT_EQ(read.scrollers[1].window.start, 0.33);
    EXPECT_EQ(read.flashes[2].window.end, 0.912);
    EXPECT_EQ(read.logos[0].split, 0.08f);
    EXPECT_EQ(read.ending.tile_order, original.ending.tile_order);
    EXPECT_EQ(read.ending.tiles[10].split, 0.14f);
}

TEST(ShowFile, DefaultScrollersGiveTheCompiledInLines) {
    const show_programme p = default_programme();
    for (std::size_t s = 0; s < 3; ++s) {
        // Each default scroller must give exactly the compiled-in lines, code for code and colour
        // for colour.
        const std::vector<scroller_line_text> lines = scroller_lines(p.scrollers[s]);
        ASSERT_EQ(lines.size(), scroller_texts[s].size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].codes, scroller_texts[s][i].text) << "scroller " << s << " line " << i;
            EXPECT_EQ(lines[i].colour, scroller_texts[s][i].colour) << "scroller " << s << " line " << i;
        }
    }
}

TEST(ShowFile, RowCharactersBecomeTheFontsCodes) {
    show_scroller s;
    s.box = false;
    // With no box and no blank lines, the single row is the only line produced.
    s.blank_lines = 0;
    s.rows = {{"Az_[", 0x123456}};
    const std::vector<scroller_line_text> lines = scroller_lines(s);
    ASSERT_EQ(lines.size(), 1u);
    // 'A' keeps its own code, while the other three characters are replaced by the font's codes
    // for them.
    EXPECT_EQ(lines[0].codes, std::string("A\x1A\x68\x1B"));
}

struct bad_case {
    const char* name;
    std::string text;
    const char* expected;  // line:column: and a part of the message
};

class ShowFileProblems : public testing::TestWithParam<bad_case> {};

TEST_P(ShowFileProblems, AreReportedWhereTheyStand) {
    show_programme p;
    const std::string report = problems_text(read_show_file(GetParam().text, p));
    // A substring search, so an expected text may be only the start of the message.
    EXPECT_NE(report.find(GetParam().expected), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowFileProblems,
    testing::Values(
        bad_case{"UnknownKey", small_show("[[logo]]\npicture = \"a.png\"\ncenter = [1, 2]\nwindow = [0, 1]\n"),
                 "show.toml:6:1: unknown key 'center' in [[logo]] (the nearest known key is 'centre')"},
        bad_case{"UnknownSection", small_show("[bumps]\n"), "show.toml:4:2: unknown key 'bumps'"},
        bad_case{"WindowOutsideTheLoop", small_show("[[flash]]\nwindow = [0.9, 1.2]\n"),
                 "show.toml:5:10: window [0.9, 1.2] is outside the loop (0 to 1)"},
        bad_case{"WindowBackwards", small_show("[[flash]]\nwindow = [0.5, 0.4]\n"), "show.toml:5:10: window [0.5, 0.4] ends before it starts"},
        bad_case{"RowTooLong", "[[scroller]]\nwindow = [0, 1]\nrows = [[\"ABCDEFGHIJKLMNOPQRST\", 0xFFFFFF]]\n",
                 "show.toml:3:10: row 'ABCDEFGHIJKLMNOPQRST' has 20 characters, more than 19"},
        bad_case{"CharacterTheFontLacks", "[[scroller]]\nwindow = [0, 1]\nrows = [[\"MAIL@HOME\", 0xFFFFFF]]\n",
                 "show.toml:3:10: row 'MAIL@HOME' has '@', a character the font does not have"},
        bad_case{"AccentedLetter", "[[scroller]]\nwindow = [0, 1]\nrows = [[\"CAF\xC3\x89\", 0xFFFFFF]]\n",
                 "a character the font does not have"},
        bad_case{"BadColour", "[[scroller]]\nwindow = [0, 1]\nrows = [[\"A\", 0x1000000]]\n",
                 "show.toml:3:15: a colour must be 0xRRGGBB"},
        bad_case{"NoScroller", "[loop]\nseconds = 90\n", "show.toml:1:1: a show has 1 to 8 [[scroller]] tables, not 0"},
        bad_case{"UnknownEffect", small_show("[[layer]]\neffect = \"plasma\"\nwindow = [0, 1]\n"),
                 "show.toml:5:10: 'effect' must be one of"},
        bad_case{"SettingOfAnotherEffect", small_show("[[layer]]\neffect = \"Mosaic2D\"\nwindow = [0, 1]\nfeedback = [1, 2, 3]\n"),
                 "show.toml:7:12: 'feedback' is a setting of plasma2D only"},
        bad_case{"FileOutsideTheFolder", small_show("[bars]\ntop = \"../top.png\"\n"),
                 "show.toml:5:7: 'top' must name a file in the data folder itself"},
        bad_case{"OrderNotAPermutation",
                 small_show("[ending]\norder = [1, 1]\n[[ending.tile]]\npicture = \"a.png\"\nwindow = [0, 1]\n"
                            "[[ending.tile]]\npicture = \"b.png\"\nwindow = [0, 1]\n"),
                 "show.toml:5:9: 'order' must name every tile once"},
        bad_case{"Syntax", "[[scroller]\n", "show.toml:1:"},
        bad_case{"ControlCharacter", "[loop]\nseconds = 9\x0f\n", "show.toml:2:12: control character 0x0F is not allowed"},
        bad_case{"ControlCharacterInATableHeader", "[loop]\n[ \x0f]\n", "show.toml:2:1: a table's name must start with"},
        bad_case{"LetterBeyondAsciiInAKey", "[loop]\n[caf\xC3\xA9]\n", "show.toml:2:5: a character beyond ASCII may stand only in a string"},
        bad_case{"TableNameStartingWithAQuestionMark", "[loop]\n  [?ars]\n", "show.toml:2:3: a table's name must start with"},
        bad_case{"LetterBeyondAsciiInACommentIsFine", "# caf\xC3\xA9\n[bump]\n", "show.toml:1:1: a show has 1 to 8"}),
    [](const testing::TestParamInfo<bad_case>& info) { return info.param.name; });

TEST(ShowFile, EveryProblemIsReportedNotOnlyTheFirst) {
    // Four problems are expected: a window ending at 2, the unknown key 'allign', a 24-character
    // row, and a colour written as a string.
    const std::string text = "[[scroller]]\n"
                             "window = [0, 2]\n"
                             "allign = \"left\"\n"
                             "rows = [[\"TOO LONG FOR THE BOX ROW\", 0xFFFFFF], [\"OK\", \"#12345G\"]]\n";
    show_programme p;
    const std::vector<show_problem> problems = read_show_file(text, p);
    ASSERT_EQ(problems.size(), 4u) << problems_text(problems);
}

TEST(ShowFile, NearestWordByEditDistance) {
    constexpr std::string_view a[] = {"rows", "color", "box"};
    constexpr std::string_view b[] = {"rise", "window", "align"};
    // "color" is one deletion away from "colour", closer than the other candidates.
    EXPECT_EQ(nearest_word("colour", a), "color");
    EXPECT_EQ(nearest_word("windw", b), "window");
    // With no candidates, the result is an empty string.
    EXPECT_EQ(nearest_word("x", {}), "");
}
