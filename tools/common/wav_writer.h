#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A 16-bit PCM WAV file written as the samples come; the header's sizes are filled in when it is closed.
// Each call returns false, with the reason in error, when the file cannot be written.
class wav_writer {
public:
    wav_writer() = default;
    ~wav_writer();
    wav_writer(const wav_writer&) = delete;
    wav_writer& operator=(const wav_writer&) = delete;

    bool open(const std::string& path, int32_t rate, int32_t channels, std::string& error);
    // count samples of all channels, interleaved.
    bool write(const int16_t* samples, size_t count, std::string& error);
    bool close(std::string& error);

    uint64_t data_bytes() const { return data_bytes_; }

private:
    bool write_header(std::string& error);

    std::FILE* file_ = nullptr;
    std::string path_;
    int32_t rate_ = 0;
    int32_t channels_ = 0;
    uint64_t data_bytes_ = 0;
};
