#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_platform.h"
#include "app/intro.h"
#include "display/imagebuffer.h"

// The generated data folder the show reads.
std::string show_data_dir();

// A headless platform that also records what the show asks of the sound, in storage reserved up front so
// that recording allocates nothing while frames run.
class recording_platform : public headless_platform {
public:
    explicit recording_platform(int32_t fps);

    struct volume_set {
        int volume;
        double clock_ms;  // the simulated clock when the volume was set
    };
    std::vector<int> init_rates;
    std::vector<std::string> loaded_songs;
    int plays = 0;
    int volume_reads = 0;
    std::vector<volume_set> volume_sets;
    int refuse_init_at = 0;  // a mixing rate that sound_init refuses, or 0
    bool refuse_all_inits = false;
    bool refuse_song = false;

    int sound_calls() const {
        return static_cast<int>(init_rates.size() + loaded_songs.size() + volume_sets.size()) + plays + volume_reads;
    }

    bool sound_init(int mixing_rate) override;
    bool sound_load_song(const char* path) override;
    void sound_play_song() override;
    int sound_get_master_volume() override;
    void sound_set_master_volume(int volume) override;
};

// Loads a show that must load; a load that fails fails the test with every message and ends the test
// program, since nothing after it could run.
std::unique_ptr<intro_show> load_show(intro_platform& platform, const intro_settings& settings);

// Settings that read the generated data (or another folder).
intro_settings show_settings_for(const std::string& data_dir, bool sound_off = false);

// A copy of the data folder made of links, without the files named; removed with the object.
class data_folder_without {
public:
    explicit data_folder_without(const std::vector<std::string>& left_out);
    ~data_folder_without();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Writes a greyscale-ramp JPEG of the given size (for pictures the data folder should not have).
void write_test_jpeg(const std::string& path, int32_t width, int32_t height);

// Rows first .. last - 1 of a buffer.
std::vector<uint32_t> rows_of(const imagebuffer& picture, int32_t first, int32_t last);
