/*
 * Checks a programme against the files of its data folder and collects every problem instead of
 * stopping at the first. checker holds references to the folder path and the caller's problem
 * list. Its picture method loads a picture to learn its size, file only tests that a file exists,
 * and problem adds a message. check_show_files runs these over the module and scene (unless the
 * load opens them), the bars, light map, logos, picture layers and words, and the ending's tiles,
 * whose placed rectangles are compared pairwise.
 */
#include "app/show_files_check.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "base/data_file.h"
#include "display/texture.h"

namespace {

struct picture_size {
    int32_t width, height;
};

class checker {
public:
    checker(const std::string& data_dir, std::vector<show_problem>& problems) : dir_(data_dir), problems_(problems) {}

    // Gives the picture's size, or nothing when it is absent or fails to load; absence is reported
    // at file.where unless may_be_missing.
    std::optional<picture_size> picture(const show_picture_file& file, const char* what, bool may_be_missing = false) {
        const std::string path = find_data_file((dir_ + "/" + file.name).c_str());
        texture t;
        // A picture that is there but cannot be decoded is left to its loader, whose message names why.
        if (t.load(path.c_str(), 2, nullptr).failed()) return std::nullopt;
        // A missing file is no failure of load with no message for it: the texture then stays empty.
        if (t.width == 0) {
            if (!may_be_missing) problems_.push_back({file.where, std::string(what) + " " + file.name + " is missing from " + dir_});
            return std::nullopt;
        }
        return picture_size{t.width, t.height};
    }

    void file(const std::string& name, show_source where, const char* what) {
        std::error_code error;
        const std::string path = find_data_file((dir_ + "/" + name).c_str());
        // With the error_code overload, a path that cannot be examined counts as missing rather
        // than throwing, as does a folder of that name.
        if (!std::filesystem::is_regular_file(path, error))
            problems_.push_back({where, std::string(what) + " " + name + " is missing from " + dir_});
    }

    void problem(show_source where, std::string what) { problems_.push_back({where, std::move(what)}); }

private:
    const std::string& dir_;
    std::vector<show_problem>& problems_;
};

std::string size_text(picture_size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

}  // namespace

std::vector<show_problem> check_show_files(const show_programme& p, const std::string& data_dir, opened_by_load opened,
                                           int32_t frame_width, int32_t frame_height) {
    std::vector<show_problem> problems;
    checker c(data_dir, problems);
    if (!opened.module) c.file(p.module, {}, "the module");
    if (!opened.scene) c.file(p.scene + ".Q3D", {}, "the scene");

    // Heights of the bars present: a 20-high top and a 30-high bottom leave 240 - 50 = 190 rows of
    // band.
    int32_t bars_height = 0;
    // A missing bar is allowed: the band then reaches that edge of the frame.
    for (const show_picture_file* bar : {&p.top_bar, &p.bottom_bar})
        if (const std::optional<picture_size> s = c.picture(*bar, "bar picture", true)) {
            if (s->width != frame_width)
                c.problem(bar->where, "bar picture " + bar->name + " is " + size_text(*s) + ": a bar must be " +
                                          std::to_string(frame_width) + " wide");
            bars_height += s->height;
        }
    // Placed at the bottom bar's setting, whichever bar makes the total too high.
    if (bars_height >= frame_height)
        c.problem(p.bottom_bar.where, "the bars are " + std::to_string(bars_height) + " high together: they leave no band between them");

    // The light map is checked only with bump on, and unlike the bars it must be present.
    if (p.bump)
        if (const std::optional<picture_size> s = c.picture(p.light_map, "light map"))
            if (s->width != frame_width || s->height > frame_height)
                c.problem(p.light_map.where, "light map " + p.light_map.name + " is " + size_text(*s) + ": it must be " +
                                                 std::to_string(frame_width) + " wide and at most " +
                                                 std::to_string(frame_height) + " high");

    // Logos, layer pictures and words are only checked for presence; any size passes.
    for (const show_arrival& logo : p.logos) c.picture(logo.picture, "logo");
    for (const show_layer& layer : p.layers)
        if (layer.effect == layer_effect::picture2D) c.picture(layer.picture, "picture");

    // The tiles are placed as quadro2D places them: the picture's left column at x - width / 2.
    struct placed {
        int32_t left, top, right, bottom;
    };
    std::vector<std::optional<placed>> tiles;
    for (std::size_t i = 0; i < p.ending.tiles.size(); ++i) {
        const show_arrival& tile = p.ending.tiles[i];
        const std::optional<picture_size> s = c.picture(tile.picture, "tile");
        // Half-open rectangles: a 64x32 tile centred at (160, 120) covers x 128 to 192 and y 104
        // to 136, right and bottom excluded.
        if (s) tiles.push_back(placed{tile.x - s->width / 2, tile.y - s->height / 2, tile.x - s->width / 2 + s->width,
                                      tile.y - s->height / 2 + s->height});
        else tiles.push_back(std::nullopt);
        // The s condition stops the loop when the new tile was not placed, so a is never an empty
        // optional.
        for (std::size_t j = 0; s && j < i; ++j) {
            const std::optional<placed>& a = tiles[i];
            const std::optional<placed>& b = tiles[j];
            // Strict comparisons let tiles that merely share an edge pass. Each overlapping pair
            // is reported once, at the later tile.
            if (b && a->left < b->right && b->left < a->right && a->top < b->bottom && b->top < a->bottom)
                c.problem(tile.picture.where, "tile " + std::to_string(i + 1) + " (" + tile.picture.name + ") overlaps tile " +
                                                  std::to_string(j + 1) + " (" + p.ending.tiles[j].picture.name + ")");
        }
    }

    for (const show_word& word : p.ending.words) c.picture(word.picture, "word");
    return problems;
}
