#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "app/preview_player.h"
#include "display/imagebuffer.h"

// The previewer's timeline, drawn under the frame with the 8x8 font: the moment shown in seconds and
// frames with the frame rate, and how well the scroller rows shown read; the loop's lanes, one for each
// layer, with every scheduled window, the moment as a marker, the checkpoints kept; the same for the
// ending; and a line for messages.

// What the bar shows besides the player's state.
struct preview_bar_state {
    double frame_rate = 0.0;  // frames presented per second while playing
    bool playing = false;
    std::string message;
    bool message_is_error = false;
};

// The bar's height for any width: it grows with the lanes of the show the player has loaded, a row each
// (or with so many lanes, before a show is loaded).
int preview_bar_height(const preview_player& player);
int preview_bar_height(std::size_t loop_lanes, std::size_t ending_lanes);

// Draws the whole bar (as wide as the picture, preview_bar_height(player) high).
void draw_preview_bar(imagebuffer& bar, const preview_player& player, const preview_bar_state& state);

// The moment a click (or drag) at (x, y) of a bar `width` wide asks for: a loop frame on the loop's lanes;
// a frame of the ending shown on the ending's lanes; nothing elsewhere.
std::optional<preview_position> preview_bar_seek(int width, int x, int y, const preview_player& player);
