#pragma once
#include <cstdint>
#include <vector>

#include "xm_writer.h"

// A song written on one long grid of rows and cut into patterns at the end. Rows count from the start of
// the song, so an arrangement places its accents on the rows where the picture's events fall.
class score {
public:
    score(int rows, int channels);
    int rows() const { return grid_.rows; }

    // A note with its instrument, volume 0..64 and panning 0 (left) .. 255 (right). Every note carries its
    // panning, so one instrument can sound from several places. A row outside the song stops the tool.
    void note(int row, int channel, uint8_t note, uint8_t instrument, int volume, uint8_t pan);
    void key_off(int row, int channel);
    // Volume 0 from this row on: a hard stop that needs no release.
    void mute(int row, int channel);
    // Copies one channel's notes, key-offs and stops `delay` rows later onto another channel, at `percent`
    // of their volume and with another panning; copies that would fall past the song's end are dropped.
    void echo(int from, int to, int delay, int percent, uint8_t pan);
    // Silence on every channel for `count` rows from `row`: whatever was written there is dropped.
    void rest(int row, int count);

    const xm_cell& at(int row, int channel) const { return grid_.at(row, channel); }
    // The patterns that start at these rows (the first must be 0), each running to the next start.
    std::vector<xm_pattern> patterns(const std::vector<int>& starts) const;

private:
    xm_cell& cell(int row, int channel);

    xm_pattern grid_;
};
