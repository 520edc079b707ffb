#pragma once
#include <cstdint>
#include <vector>

#include "xm_writer.h"

// The module's instruments, synthesised. Tonal samples are looped whole cycles whose pitch is exact
// middle C on XM note 49 (C-4); drums are one-shots played on note 49.

xm_sample kick_drum();
xm_sample snare_drum();
xm_sample closed_hat();
xm_sample open_hat();
xm_sample crash_cymbal();
xm_sample reversed_cymbal(double seconds);  // a wash that swells for `seconds` and stops dead
xm_sample bass_tone();      // band-limited saw and square blend, warm low end
xm_sample calliope_tone();  // flute-pipe organ: the fairground lead
xm_sample pluck_tone();     // hollow square-ish tone for arpeggios
xm_sample pad_tone();       // three detuned saws in one seamless loop

// Scales to the given peak (fraction of full scale) and rounds to 16-bit.
std::vector<int16_t> to_pcm(const std::vector<double>& signal, double peak);
