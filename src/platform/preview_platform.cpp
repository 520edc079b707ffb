/*
 * Skips opening the music output when there is no audio output or it is already at the asked rate.
 */
#include "platform/preview_platform.h"

bool preview_platform::sound_init(int mixing_rate) {
    if (!audio_output_ || music_.mixing_rate() == mixing_rate) return true;
    return music_.init(mixing_rate);
}
