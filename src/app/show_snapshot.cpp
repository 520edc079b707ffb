#include "app/show_snapshot.h"

#include <algorithm>

std::size_t show_snapshot::bytes() const {
    std::size_t n = sizeof(*this) + (frame.capacity() + layer.capacity()) * sizeof(uint32_t);
    n += scene.depth.values.capacity() * sizeof(uint32_t);
    for (const particle_state& p : scene.particles) n += sizeof(p) + p.particles.capacity() * sizeof(particle);
    return n;
}

void save_show(show_snapshot& into) {
    into.demo_time = demo_time;
    into.main = main_clock;
    into.ending = ending_clock;
    into.ending_time = ending_time;
    into.ending_start_volume = ending_start_volume;
    if (!show_settings.sound_off) into.master_volume = show_platform->sound_get_master_volume();
    into.frame.assign(frame_buffer->pixels, frame_buffer->pixels + frame_buffer->count);
    into.layer.assign(layer_buffer->pixels, layer_buffer->pixels + layer_buffer->count);
    scene.save_state(into.scene);
}

void restore_show(const show_snapshot& from) {
    if (from.frame.size() != static_cast<std::size_t>(frame_buffer->count) ||
        from.layer.size() != static_cast<std::size_t>(layer_buffer->count))
        fatal_error(error_owner(), "restore_show: the saved pictures are not the show's size");
    demo_time = from.demo_time;
    main_clock = from.main;
    ending_clock = from.ending;
    ending_time = from.ending_time;
    ending_start_volume = from.ending_start_volume;
    if (!show_settings.sound_off) show_platform->sound_set_master_volume(from.master_volume);
    std::copy(from.frame.begin(), from.frame.end(), frame_buffer->pixels);
    std::copy(from.layer.begin(), from.layer.end(), layer_buffer->pixels);
    if (!scene.restore_state(from.scene))
        fatal_error(error_owner(), "restore_show: the saved scene state is not the show's scene");
}
