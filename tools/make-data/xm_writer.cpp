/*
 * Checks an in-memory module against the XM format's limits and lays it out as an XM file image.
 * xm_bytes runs check first, so the writers below can assume every count and value fits its field.
 * It then writes the fixed header and order table, each pattern through write_pattern and each
 * instrument with its one sample through write_instrument, all into one byte_sink. Any broken
 * limit stops the tool through fatal_error instead of returning.
 */
#include "xm_writer.h"

#include <algorithm>
#include <cstdio>

#include "base/fatal_error.h"

namespace {

[[noreturn]] void refuse(const std::string& why) { fatal_error(nullptr, ("make-data: XM writer: " + why).c_str()); }

// A growing byte buffer in which every multi-byte value goes out low byte first, so u16(0x0104)
// appends 0x04 then 0x01.
struct byte_sink {
    std::vector<uint8_t> bytes;

    void u8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Fixed-width text padded with pad bytes.
    void text(const std::string& s, size_t width, char pad) {
        // Longer strings are cut at width and shorter ones padded, so each field keeps its exact
        // size.
        for (size_t i = 0; i < width; ++i) u8(static_cast<uint8_t>(i < s.size() ? s[i] : pad));
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

// An instrument number may equal the count because cells number instruments from 1, and an F
// effect with parameter 0 is refused along with the unused volume-column bytes 0x51..0x5F.
void check(const xm_module& m) {
    if (m.channels < 2 || m.channels > 32 || m.channels % 2) refuse("channel count must be even, 2..32");
    if (m.orders.empty() || m.orders.size() > 256) refuse("order list must hold 1..256 entries");
    if (m.patterns.empty() || m.patterns.size() > 256) refuse("pattern count must be 1..256");
    if (m.instruments.size() > 128) refuse("at most 128 instruments");
    if (m.restart < 0 || m.restart >= static_cast<int>(m.orders.size())) refuse("restart position outside the order list");
    if (m.speed < 1 || m.speed > 31 || m.bpm < 32 || m.bpm > 255) refuse("speed or BPM out of range");
    for (uint8_t o : m.orders)
        if (o >= m.patterns.size()) refuse("order names a missing pattern");
    for (const xm_pattern& p : m.patterns) {
        if (p.rows < 1 || p.rows > 256 || p.channels != m.channels) refuse("pattern shape does not match the module");
        for (const xm_cell& c : p.cells)
            if (c.note > 97 || c.instrument > m.instruments.size() || (c.volume > 0x50 && c.volume < 0x60) ||
                (c.effect == 0x0F && c.parameter == 0))
                refuse("a cell holds a value the format does not allow");
    }
    for (const xm_instrument& i : m.instruments) {
        const xm_sample& s = i.sample;
        if (i.volume_envelope.points.size() > 12) refuse("envelope of " + i.name + " has more than 12 points");
        if (s.loop_length && (s.loop_start + s.loop_length > s.frames.size())) refuse("loop of " + i.name + " runs past its sample");
        if (s.volume > 64 || i.fadeout > 0xFFF) refuse("volume or fadeout of " + i.name + " out of range");
    }
}

// Packs each cell as a flag byte with the top bit set and one bit per non-zero field, followed
// only by those fields, so an empty cell costs just 0x80; the packed size must fit the 16-bit
// field of the 9-byte pattern header.
void write_pattern(byte_sink& out, const xm_pattern& p) {
    byte_sink data;
    for (const xm_cell& c : p.cells) {
        uint8_t flags = 0x80;
        if (c.note) flags |= 0x01;
        if (c.instrument) flags |= 0x02;
        if (c.volume) flags |= 0x04;
        if (c.effect) flags |= 0x08;
        if (c.parameter) flags |= 0x10;
        data.u8(flags);
        if (c.note) data.u8(c.note);
        if (c.instrument) data.u8(c.instrument);
        if (c.volume) data.u8(c.volume);
        if (c.effect) data.u8(c.effect);
        if (c.parameter) data.u8(c.parameter);
    }
    if (data.bytes.size() > 0xFFFF) refuse("a pattern packs to more than 65535 bytes");
    out.u32(9);
    out.u8(0);
    out.u16(static_cast<uint32_t>(p.rows));
    out.u16(static_cast<uint32_t>(data.bytes.size()));
    out.bytes.insert(out.bytes.end(), data.bytes.begin(), data.bytes.end());
}

void write_instrument(byte_sink& out, const xm_instrument& inst) {
    const size_t start = out.bytes.size();
    out.u32(263);
    out.text(inst.name, 22, ' ');
    out.u8(0);
    out.u16(1);
    out.u32(40);
    out.zeros(96);  // every note plays sample 0
    const xm_envelope& env = inst.volume_envelope;
    for (size_t i = 0; i < 12; ++i) {
        out.u16(i < env.points.size() ? env.points[i].tick : 0);
        out.u16(i < env.points.size() ? env.points[i].value : 0);
    }
    out.zeros(48);  // no panning envelope
    out.u8(static_cast<uint32_t>(env.points.size()));
    out.u8(0);
    // A sustain of -1 is stored as point 0, but bit 2 of the type byte below stays clear, so it
    // has no effect; bit 1 is set only when the envelope has points.
    out.u8(static_cast<uint32_t>(std::max(env.sustain, 0)));
    out.u8(0);
    out.u8(0);
    out.zeros(3);
    out.u8((env.points.empty() ? 0u : 1u) | (env.sustain >= 0 ? 2u : 0u));
    out.u8(0);
    out.u8(0);
    out.u8(inst.vibrato_sweep);
    out.u8(inst.vibrato_depth);
    out.u8(inst.vibrato_rate);
    out.u16(inst.fadeout);
    out.u16(0);
    // The fields written since start total 243 bytes, so 20 zero bytes pad the header to the 263
    // it declares.
    out.zeros(263 - (out.bytes.size() - start));

    const xm_sample& s = inst.sample;
    // Lengths and loop bounds are in bytes, twice the frame counts, because type bit 0x10 marks
    // the data as 16-bit; bit 0 adds a forward loop when loop_length is non-zero.
    out.u32(static_cast<uint32_t>(s.frames.size() * 2));
    out.u32(s.loop_start * 2);
    out.u32(s.loop_length * 2);
    out.u8(s.volume);
    out.u8(static_cast<uint8_t>(s.finetune));
    out.u8(0x10u | (s.loop_length ? 1u : 0u));
    out.u8(s.panning);
    out.u8(static_cast<uint8_t>(s.relative_note));
    out.u8(0);
    out.text(s.name, 22, ' ');

    // The data is stored as deltas in wrapping 16-bit arithmetic: frames 100 then 90 become 100
    // then 0xFFF6.
    int16_t previous = 0;
    for (int16_t v : s.frames) {
        out.u16(static_cast<uint16_t>(static_cast<uint16_t>(v) - static_cast<uint16_t>(previous)));
        previous = v;
    }
}

}  // namespace

// Cells are kept row by row, which is the order at() indexes and write_pattern writes them in.
xm_pattern::xm_pattern(int r, int c) : rows(r), channels(c), cells(static_cast<size_t>(r) * c) {}

std::vector<uint8_t> xm_bytes(const xm_module& m) {
    check(m);
    byte_sink out;
    out.text("Extended Module: ", 17, ' ');
    out.text(m.name, 20, ' ');
    out.u8(0x1A);
    out.text("FastTracker v2.00", 20, ' ');
    out.u16(0x0104);
    // The header size counts itself: 4 bytes, eight 16-bit fields and the 256-byte order table
    // make 276.
    out.u32(276);
    out.u16(static_cast<uint32_t>(m.orders.size()));
    out.u16(static_cast<uint32_t>(m.restart));
    out.u16(static_cast<uint32_t>(m.channels));
    out.u16(static_cast<uint32_t>(m.patterns.size()));
    out.u16(static_cast<uint32_t>(m.instruments.size()));
    out.u16(1);  // linear frequency table
    out.u16(static_cast<uint32_t>(m.speed));
    out.u16(static_cast<uint32_t>(m.bpm));
    // The table always takes 256 bytes, and entries past the song length are zero.
    for (size_t i = 0; i < 256; ++i) out.u8(i < m.orders.size() ? m.orders[i] : 0);
    for (const xm_pattern& p : m.patterns) write_pattern(out, p);
    for (const xm_instrument& i : m.instruments) write_instrument(out, i);
    return out.bytes;
}

void write_xm(const std::string& path, const xm_module& module) {
    const std::vector<uint8_t> bytes = xm_bytes(module);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) fatal_error(nullptr, ("make-data: cannot create " + path).c_str());
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The fclose result is checked as well as fwrite, so a failed flush of buffered bytes also
    // stops the tool.
    if (std::fclose(file) != 0 || !ok) fatal_error(nullptr, ("make-data: cannot finish writing " + path).c_str());
}
