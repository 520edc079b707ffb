/*
 * Writes a 16-bit PCM WAV file through stdio. open() writes a 44-byte header with zero sizes, and
 * write() appends samples while counting their bytes. close() seeks back, rewrites the header with
 * the final sizes and closes the file. The header is rebuilt each time from rate_, channels_ and
 * data_bytes_, so write() and close() need a successful open() first.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr size_t header_bytes = 44;
// The RIFF size field counts everything after itself in 32 bits.
constexpr uint64_t max_data_bytes = 0xFFFFFFFFull - (header_bytes - 8);

void put16(uint8_t*& at, uint32_t v) {
    *at++ = static_cast<uint8_t>(v);
    *at++ = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t*& at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at, v >> 16);
}

void put_tag(uint8_t*& at, const char* tag) {
    std::memcpy(at, tag, 4);
    at += 4;
}

// Byte rate is rate × channels × 2 and block alignment is channels × 2. For example, 44100 Hz
// stereo gives 176400 and 4.
void fill_header(uint8_t (&header)[header_bytes], int32_t rate, int32_t channels, uint32_t data_bytes) {
    uint8_t* at = header;
    put_tag(at, "RIFF");
    put32(at, data_bytes + static_cast<uint32_t>(header_bytes - 8));
    put_tag(at, "WAVE");
    put_tag(at, "fmt ");
    put32(at, 16);
    put16(at, 1);  // PCM
    put16(at, static_cast<uint32_t>(channels));
    put32(at, static_cast<uint32_t>(rate));
    put32(at, static_cast<uint32_t>(rate * channels * 2));
    put16(at, static_cast<uint32_t>(channels * 2));
    put16(at, 16);
    put_tag(at, "data");
    put32(at, data_bytes);
}

}  // namespace

wav_writer::~wav_writer() {
    if (file_) std::fclose(file_);
}

bool wav_writer::write_header(std::string& error) {
    uint8_t header[header_bytes];
    fill_header(header, rate_, channels_, static_cast<uint32_t>(data_bytes_));
    // Seeking to 0 makes close() overwrite the first header in place instead of appending a second
    // one.
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header, 1, header_bytes, file_) != header_bytes) {
        error = "cannot write " + path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool wav_writer::open(const std::string& path, int32_t rate, int32_t channels, std::string& error) {
    path_ = path;
    rate_ = rate;
    channels_ = channels;
    data_bytes_ = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    return write_header(error);
}

bool wav_writer::write(const int16_t* samples, size_t count, std::string& error) {
    // The check comes before any write, so a refused call adds no bytes and leaves data_bytes_
    // unchanged.
    if (data_bytes_ + 2 * count > max_data_bytes) {
        error = "cannot write " + path_ + ": a WAV file holds at most 4 GiB";
        return false;
    }
    uint8_t block[4096];
    for (size_t done = 0; done < count;) {
        // The block holds 2048 samples. Each sample is stored low byte first, whatever the host's
        // byte order.
        const size_t part = std::min(count - done, sizeof block / 2);
        for (size_t i = 0; i < part; ++i) {
            const auto v = static_cast<uint16_t>(samples[done + i]);
            block[2 * i] = static_cast<uint8_t>(v);
            block[2 * i + 1] = static_cast<uint8_t>(v >> 8);
        }
        if (std::fwrite(block, 1, 2 * part, file_) != 2 * part) {
            error = "cannot write " + path_ + ": " + std::strerror(errno);
            return false;
        }
        done += part;
    }
    data_bytes_ += 2 * count;
    return true;
}

bool wav_writer::close(std::string& error) {
    bool ok = write_header(error);
    // fclose runs even when the header rewrite failed. In that case the header's error message is
    // kept as the reason.
    if (std::fclose(file_) != 0 && ok) {
        error = "cannot write " + path_ + ": " + std::strerror(errno);
        ok = false;
    }
    // Clearing file_ stops the destructor from closing the file a second time.
    file_ = nullptr;
    return ok;
}
