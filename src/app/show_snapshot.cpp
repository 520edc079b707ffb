/*
 * Copies a loaded show's frame-to-frame state into a show_snapshot and back again. save_show reads
 * the clocks, the ending's state, the master volume (only when sound is on), both pictures and the
 * scene's state. restore_show first checks that the saved pictures have the show's pixel counts,
 * then writes the same fields back and ends the program if the scene refuses its saved state. The
 * vectors are assigned rather than rebuilt, so repeated saves keep their capacity.
 */
#include "app/show_snapshot.h"

#include <algorithm>

std::size_t show_snapshot::bytes() const {
    // Counts capacity rather than size, so storage kept from earlier saves is measured as held.
    std::size_t n = sizeof(*this) + (frame.capacity() + layer.capacity()) * sizeof(uint32_t);
    n += scene.depth.values.capacity() * sizeof(uint32_t);
    for (const particle_state& p : scene.particles) n += sizeof(p) + p.particles.capacity() * sizeof(particle);
    return n;
}

void save_show(const intro_show& show, show_snapshot& into) {
    into.demo_time = show.demo_time;
    into.main = show.main_clock.times();
    into.ending = show.ending_clock.times();
    into.ending_time = show.ending_time;
    into.ending_start_volume = show.ending_start_volume;
    // With sound off, master_volume keeps whatever it held before, and restore_show likewise
    // leaves the volume alone.
    if (!show.settings.sound_off) into.master_volume = show.platform.sound_get_master_volume();
    into.frame.assign(show.frame.pixels, show.frame.pixels + show.frame.count);
    into.layer.assign(show.layer.pixels, show.layer.pixels + show.layer.count);
    show.scene.save_state(show.scene_context, into.scene);
}

void restore_show(intro_show& show, const show_snapshot& from) {
    // std::copy below writes from.frame.size() and from.layer.size() pixels into the show's
    // buffers, so the counts must match exactly before anything is written.
    if (from.frame.size() != static_cast<std::size_t>(show.frame.count) ||
        from.layer.size() != static_cast<std::size_t>(show.layer.count))
        fatal_error(error_owner(), "restore_show: the saved pictures are not the show's size");
    show.demo_time = from.demo_time;
    show.main_clock.set_times(from.main);
    show.ending_clock.set_times(from.ending);
    show.ending_time = from.ending_time;
    show.ending_start_volume = from.ending_start_volume;
    if (!show.settings.sound_off) show.platform.sound_set_master_volume(from.master_volume);
    std::copy(from.frame.begin(), from.frame.end(), show.frame.pixels);
    std::copy(from.layer.begin(), from.layer.end(), show.layer.pixels);
    if (!show.scene.restore_state(show.scene_context, from.scene))
        fatal_error(error_owner(), "restore_show: the saved scene state is not the show's scene");
}
