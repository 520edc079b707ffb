// Shows made from show files: the second invitation of the documentation, drawn over a plain background
// layer, shows its own rows in its scrollers and its logo where the file puts it.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/intro.h"
#include "app/scroller_lines.h"
#include "app/show_default.h"
#include "app/show_file.h"
#include "app/show_files_check.h"
#include "app/show_folder.h"
#include "display/png_writer.h"
#include "display/texture.h"
#include "fx2d/font8x8.h"
#include "show_harness.h"

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The frame drawn at the first frame time at or after t.
void play_to(intro_show& show, double t) {
    while (show.demo_time < t) intro_loop_turn(show);
    intro_loop_turn(show);
}

// Whether the line's glyphs stand at (x, y) of the frame: every font pixel set is the line's colour and
// every other pixel of its cells is the background.
bool line_at(const imagebuffer& frame, const scroller_line_text& line, int32_t x, int32_t y, uint32_t background) {
    for (int32_t g = 0; g < 8; ++g)
        for (std::size_t c = 0; c < line.codes.size(); ++c) {
            const uint8_t bits = font_row(static_cast<unsigned char>(line.codes[c]), g);
            for (int32_t b = 0; b < 8; ++b) {
                const uint32_t pixel = frame.pixels[frame.row_offsets[y + g] + x + int32_t(c) * 8 + b];
                const uint32_t expected = (bits & (0x80 >> b)) ? line.colour : background;
                if (pixel != expected) return false;
            }
        }
    return true;
}

// The rows of the frame where the line stands at x.
int count_places(const imagebuffer& frame, const scroller_line_text& line, int32_t x, uint32_t background) {
    int found = 0;
    for (int32_t y = 0; y + 8 <= frame.height; ++y) found += line_at(frame, line, x, y, background) ? 1 : 0;
    return found;
}

TEST(ShowFilePlay, ExampleInvitationShowsItsTextsAndItsLogo) {
    data_folder_without folder({show_file_name});
    std::string text = read_text(CARNIVAL_SOURCE_DIR "/docs/example/show.toml");
    // The plasma behind the first scroller becomes a plain black picture behind both.
    const std::string plasma = "effect = \"plasma2D\"\nwindow = [0.0, 0.45]\nafter = \"bump\"\nfeedback = [0, 0, 0]\n";
    const std::size_t at = text.find(plasma);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, plasma.size(),
                 "effect = \"picture2D\"\nwindow = [0.0, 1.0]\nafter = \"bump\"\npicture = \"plain.png\"\n"
                 "blend = \"copy\"\nkeys = [[0.0, 0.0, 0.0]]\n");
    write_text(folder.path() + "/" + show_file_name, text);
    const std::vector<uint32_t> black(320 * 240, 0);
    std::string error;
    ASSERT_TRUE(write_png(folder.path() + "/plain.png", 320, 240, black.data(), error)) << error;

    headless_platform platform(10);
    const std::unique_ptr<intro_show> show = load_show(platform, show_settings_for(folder.path(), true));
    const show_programme& p = show->programme;
    ASSERT_EQ(p.scrollers.size(), 2u);
    ASSERT_EQ(p.layers.size(), 1u);

    // Each scroller, standing still in its window, shows every line of its box once, where its alignment
    // puts it; between the two the logo, halfway through its picture phase, shows its picture unchanged
    // around its centre.
    const auto scroller_shows_its_lines = [&](std::size_t s) {
        const show_scroller& scroller = p.scrollers[s];
        play_to(*show, scroller.window.start + 0.5 * (scroller.window.end - scroller.window.start));
        for (const scroller_line_text& line : scroller_lines(scroller)) {
            if (line.codes.empty()) continue;
            const int32_t x = scroller.alignment == 6 ? 320 - int32_t(line.codes.size()) * 8 : 0;
            EXPECT_EQ(count_places(show->frame, line, x, 0), 1) << "scroller " << s + 1 << ": " << line.codes;
        }
    };
    scroller_shows_its_lines(0);

    const show_arrival& logo = p.logos[0];
    ASSERT_EQ(logo.picture.name, "vorla7.png");
    texture picture;
    ASSERT_FALSE(picture.load((folder.path() + "/" + logo.picture.name).c_str(), 2, "missing").failed());
    const double phase = logo.split + 0.5 * (1.0 - logo.split);
    play_to(*show, logo.window.start + phase * (logo.window.end - logo.window.start));
    const int32_t left = logo.x - picture.width / 2, top = logo.y - picture.height / 2;
    int32_t differing = 0;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            differing += show->frame.pixels[show->frame.row_offsets[top + y] + left + x] != picture.pixels[y * picture.width + x];
    EXPECT_EQ(differing, 0);

    scroller_shows_its_lines(1);
}

TEST(ShowFileCheck, TheDataFolderHoldsWhatTheDefaultShowNeeds) {
    show_programme p;
    const show_folder_reading reading = read_show_folder(show_data_dir(), p, true);
    std::string report;
    for (const show_problem& problem : reading.problems) report += describe(problem, reading.file) + "\n";
    EXPECT_TRUE(reading.problems.empty()) << report;
    EXPECT_EQ(p.scrollers.size(), 3u);
}

TEST(ShowFileCheck, PicturesMissingMisSizedOrOverlappingAreEachReported) {
    show_programme p = default_programme();
    p.logos[1].picture = {"no_such_logo.png", {7, 11}};
    p.top_bar = {"logo_pz.png", {3, 7}};
    p.ending.tiles[1].x = 100;  // 20 pixels into tile 1
    p.ending.tiles[1].picture.where = {40, 1};
    const std::vector<show_problem> problems = check_show_files(p, show_data_dir());
    std::string report;
    for (const show_problem& problem : problems) report += describe(problem, "show.toml") + "\n";
    EXPECT_EQ(problems.size(), 3u) << report;
    EXPECT_NE(report.find("show.toml:7:11: logo no_such_logo.png is missing from"), std::string::npos) << report;
    EXPECT_NE(report.find("show.toml:3:7: bar picture logo_pz.png is 144x128: a bar must be 320 wide"), std::string::npos) << report;
    EXPECT_NE(report.find("show.toml:40:1: tile 2 (vorla2.png) overlaps tile 1 (vorla1.png)"), std::string::npos) << report;
}

TEST(ShowFileCheck, AMissingModuleOrSceneIsLeftToTheLoadThatOpensIt) {
    show_programme p = default_programme();
    p.module = "no_such_module.xm";
    p.scene = "no_such_scene";
    struct {
        opened_by_load opened;
        bool module_listed, scene_listed;
    } const cases[] = {{{false, false}, true, true}, {{true, false}, false, true}, {{false, true}, true, false}, {{true, true}, false, false}};
    for (const auto& c : cases) {
        const std::vector<show_problem> problems = check_show_files(p, show_data_dir(), c.opened);
        std::string report;
        for (const show_problem& problem : problems) report += describe(problem, "show.toml") + "\n";
        SCOPED_TRACE(report);
        EXPECT_EQ(problems.size(), std::size_t{c.module_listed} + std::size_t{c.scene_listed});
        EXPECT_EQ(report.find("the module no_such_module.xm is missing from") != std::string::npos, c.module_listed);
        EXPECT_EQ(report.find("the scene no_such_scene.Q3D is missing from") != std::string::npos, c.scene_listed);
    }
}

}  // namespace
