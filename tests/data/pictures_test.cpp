// The show's pictures: each file exists, decodes as 8-bit RGB with no alpha, and has a size that fits
// where the show draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/intro_schedule.h"
#include "reference_picture.h"

namespace {

constexpr int frame_width = 320;
constexpr int frame_height = 240;
// A scroller line is 21 characters of the 8-pixel font.
constexpr int scroller_width = 21 * 8;

std::string data_file(const std::string& name) { return std::string(DATA_FOLDER) + "/" + name; }

reference_picture load(const std::string& name) {
    reference_picture p = read_reference_picture(data_file(name));
    EXPECT_TRUE(p.ok) << name << ": " << p.error;
    return p;
}

int luminance(uint32_t rgb) { return static_cast<int>(((rgb >> 16) & 0xFF) * 3 + ((rgb >> 8) & 0xFF) * 6 + (rgb & 0xFF)) / 10; }

class every_picture : public ::testing::TestWithParam<const char*> {};

TEST_P(every_picture, decodes_as_8_bit_rgb_without_alpha) {
    reference_picture p = load(GetParam());
    EXPECT_EQ(p.channels, 3) << GetParam();
    EXPECT_EQ(p.bit_depth, 8) << GetParam();
    EXPECT_FALSE(p.alpha) << GetParam();
    EXPECT_GT(p.width, 0);
    EXPECT_GT(p.height, 0);
}

INSTANTIATE_TEST_SUITE_P(data, every_picture,
                         ::testing::Values("barra1.jpg", "barra2.jpg", "light1.jpg", "logo_marelo.png", "logo_pz.png",
                                           "logo_qx.png", "vorla1.png", "vorla2.png", "vorla3.png", "vorla4.png",
                                           "vorla5.png", "vorla6.png", "vorla7.png", "vorla8.png", "vorla9.png",
                                           "vorla10.png", "vorla11.png", "vorla12.png", "what.png", "is.png",
                                           "demoscene.png", "p_inter.png", "panel1.png", "panel2.png",
                                           "panel3.png"));

// bump2D rewrites rows 34 .. height - 68 of the layer every frame; the band between the bars must lie inside
// them, or the rows outside keep old scroller text and flash light for ever.
TEST(bars, leave_a_band_that_bump2D_rewrites_every_frame) {
    reference_picture top = load("barra1.jpg"), bottom = load("barra2.jpg");
    EXPECT_GE(top.height, 34);
    EXPECT_LE(frame_height - bottom.height - 1, frame_height - 68);
    EXPECT_GT(frame_height - bottom.height - top.height, 120) << "the band keeps room for the show";
}

TEST(bars, are_frame_wide_and_designed) {
    for (const char* name : {"barra1.jpg", "barra2.jpg"}) {
        reference_picture p = load(name);
        ASSERT_EQ(p.channels, 3);
        EXPECT_EQ(p.width, frame_width) << name;
        // Designed, not a flat fill: many colours, and detail along every row band.
        std::set<uint32_t> colours;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) colours.insert(p.at(x, y) & 0xF0F0F0);
        EXPECT_GT(colours.size(), 40u) << name;
        int varied_rows = 0;
        for (int y = 0; y < p.height; ++y) {
            int lo = 255, hi = 0;
            for (int x = 0; x < p.width; ++x) lo = std::min(lo, luminance(p.at(x, y))), hi = std::max(hi, luminance(p.at(x, y)));
            varied_rows += hi - lo > 24;
        }
        EXPECT_GT(varied_rows, p.height / 2) << name;
    }
}

TEST(light_map, is_frame_wide_no_taller_than_the_frame_and_leaves_headroom) {
    reference_picture p = load("light1.jpg");
    ASSERT_EQ(p.channels, 3);
    EXPECT_EQ(p.width, frame_width);
    EXPECT_LE(p.height, frame_height);
    // A light with a bright spot and dark surroundings, which never washes the whole scene out to white.
    int lo = 255, hi = 0;
    long sum = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int l = luminance(p.at(x, y));
            lo = std::min(lo, l), hi = std::max(hi, l), sum += l;
        }
    EXPECT_GT(hi - lo, 120);
    EXPECT_LT(sum / (p.width * p.height), 110);
}

struct logo_place {
    const char* file;
    int x, y;
    bool scroller_right;
};

class logos : public ::testing::TestWithParam<logo_place> {};

TEST_P(logos, fit_in_the_band_beside_their_scroller) {
    const logo_place& place = GetParam();
    reference_picture p = load(place.file);
    reference_picture top = load("barra1.jpg"), bottom = load("barra2.jpg");
    // The picture's rectangle as quadro2D places it: top-left at centre minus half, halves truncated.
    int left = place.x - p.width / 2, right = left + p.width;
    int upper = place.y - p.height / 2, lower = upper + p.height;
    EXPECT_GE(left, 0) << place.file;
    EXPECT_LE(right, frame_width) << place.file;
    EXPECT_GE(upper, top.height) << place.file;
    EXPECT_LE(lower, frame_height - bottom.height) << place.file;
    if (place.scroller_right) EXPECT_LE(right, frame_width - scroller_width) << place.file;
    else EXPECT_GE(left, scroller_width) << place.file;
    EXPECT_GE(p.width, 100) << place.file << " should be a logo, not a stamp";
}

INSTANTIATE_TEST_SUITE_P(data, logos,
                         ::testing::Values(logo_place{"logo_marelo.png", 78, 103, true}, logo_place{"logo_pz.png", 243, 103, false},
                                           logo_place{"logo_qx.png", 80, 103, true}));

// Each scroller's panel lies inside the band and covers the box where its text comes to rest: 16 lines
// of 8 rows whose last row is the band's last drawn row, the box being the first 14, its frame bars 6
// pixels into its first cell and 2 into its last.
TEST(panels, cover_the_resting_box_inside_the_band) {
    const reference_picture top = load("barra1.jpg"), bottom = load("barra2.jpg");
    const int band_bottom = frame_height - bottom.height;
    const int box_top = band_bottom - 16 * 8 + 1, box_bottom = box_top + 14 * 8;
    for (std::size_t i = 0; i < scroller_panels.size(); ++i) {
        const panel_place& place = scroller_panels[i];
        const reference_picture p = load(place.file);
        const int column = scroller_windows[i].alignment == 6 ? frame_width - scroller_width : 0;
        EXPECT_GE(place.y, top.height) << place.file;
        EXPECT_LE(place.y + p.height, band_bottom) << place.file;
        EXPECT_LE(place.y, box_top) << place.file;
        EXPECT_GE(place.y + p.height, box_bottom) << place.file;
        EXPECT_GE(place.x, 0) << place.file;
        EXPECT_LE(place.x + p.width, frame_width) << place.file;
        EXPECT_LE(place.x, column + 6) << place.file;
        EXPECT_GE(place.x + p.width, column + scroller_width - 6) << place.file;
    }
}

// The twelve tiles, assembled in rows of four as their centres place them.
struct end_picture {
    reference_picture tiles[12];

    end_picture() {
        for (int i = 0; i < 12; ++i) tiles[i] = load("vorla" + std::to_string(i + 1) + ".png");
    }
    uint32_t at(int x, int y) const { return tiles[(y / 80) * 4 + x / 80].at(x % 80, y % 80); }
};

int difference(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
    return d;
}

TEST(end_picture_tiles, are_80_square_and_distinct) {
    end_picture e;
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(e.tiles[i].width, 80) << i + 1;
        ASSERT_EQ(e.tiles[i].height, 80) << i + 1;
        ASSERT_EQ(e.tiles[i].channels, 3);
        for (int j = 0; j < i; ++j) EXPECT_TRUE(e.tiles[i].rgb != e.tiles[j].rgb) << "tiles " << j + 1 << " and " << i + 1;
    }
}

TEST(end_picture_tiles, join_into_one_picture) {
    end_picture e;
    for (const reference_picture& t : e.tiles) ASSERT_EQ(t.rgb.size(), 80u * 80u * 3u);
    // Neighbouring columns and rows across tile seams differ no more than neighbours inside the tiles:
    // the tiles continue each other instead of being twelve unrelated pictures, or misplaced ones.
    long inside = 0, across = 0;
    int inside_count = 0, across_count = 0;
    for (int y = 0; y < frame_height; ++y)
        for (int x = 0; x + 1 < frame_width; ++x) {
            int d = difference(e.at(x, y), e.at(x + 1, y));
            if ((x + 1) % 80 == 0) across += d, ++across_count;
            else inside += d, ++inside_count;
        }
    for (int y = 0; y + 1 < frame_height; ++y)
        for (int x = 0; x < frame_width; ++x) {
            int d = difference(e.at(x, y), e.at(x, y + 1));
            if ((y + 1) % 80 == 0) across += d, ++across_count;
            else inside += d, ++inside_count;
        }
    double mean_inside = static_cast<double>(inside) / inside_count, mean_across = static_cast<double>(across) / across_count;
    EXPECT_GT(mean_inside, 2.0) << "the end picture should not be flat";
    EXPECT_LT(mean_across, 2.0 * mean_inside);
}

struct word_place {
    const char* file;
    int x, y;
};

class words : public ::testing::TestWithParam<word_place> {};

TEST_P(words, fit_in_the_frame_at_their_place_light_on_black) {
    const word_place& place = GetParam();
    reference_picture p = load(place.file);
    ASSERT_EQ(p.channels, 3);
    EXPECT_LE(place.x + p.width, frame_width) << place.file;
    EXPECT_LE(place.y + p.height, frame_height) << place.file;
    // Added onto the end picture: black where there is no letter, so the border adds nothing...
    int border_max = 0, brightest = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int l = luminance(p.at(x, y));
            brightest = std::max(brightest, l);
            if (x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1) border_max = std::max(border_max, l);
        }
    EXPECT_EQ(border_max, 0) << place.file;
    // ...and bright letters.
    EXPECT_GT(brightest, 200) << place.file;
}

INSTANTIATE_TEST_SUITE_P(data, words,
                         ::testing::Values(word_place{"what.png", 20, 27}, word_place{"is.png", 150, 55},
                                           word_place{"demoscene.png", 10, 90}, word_place{"p_inter.png", 235, 150}));

TEST(words, letters_do_not_run_into_each_other) {
    // Halos may overlap (they add), but no frame pixel is a bright letter pixel of two words.
    const word_place places[] = {{"what.png", 20, 27}, {"is.png", 150, 55}, {"demoscene.png", 10, 90}, {"p_inter.png", 235, 150}};
    std::vector<int> owner(frame_width * frame_height, -1);
    for (int i = 0; i < 4; ++i) {
        reference_picture p = load(places[i].file);
        ASSERT_EQ(p.channels, 3);
        int lit = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                int fx = places[i].x + x, fy = places[i].y + y;
                if (luminance(p.at(x, y)) < 100 || fx >= frame_width || fy >= frame_height) continue;
                ++lit;
                int& o = owner[static_cast<size_t>(fy * frame_width + fx)];
                EXPECT_EQ(o, -1) << places[i].file << " runs into " << (o >= 0 ? places[o].file : "") << " at " << fx << "," << fy;
                if (o != -1) return;
                o = i;
            }
        EXPECT_GT(lit, 50) << places[i].file;
    }
}

}  // namespace
