/*
 * Builds small seed pictures for the three picture fuzzers: PNGs through libpng's write API, JPEGs
 * through libjpeg's compressor and PCX files as raw bytes. write_picture_seeds makes the three
 * folders, then calls write_png once per png_kind, write_jpeg in four grey and progressive
 * combinations, and write_bytes on two padded_pcx results. Each writer returns false on failure
 * and the calls are chained with &&, so the first failure skips every later file. Pixel bytes come
 * from small formulas on the byte and row index, so every run writes the same files.
 */
#include "picture_seeds.h"

#include <png.h>
#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One PNG variant: the file name, the libpng colour type and bit depth, whether to use Adam7, and
// whether to add a tRNS chunk, which only the palette type reads.
struct png_kind {
    const char* name;
    int colour, depth;
    bool interlaced, transparency;
};

bool write_png(const fs::path& path, const png_kind& kind) {
    constexpr int width = 5, height = 3;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const int channels = kind.colour == PNG_COLOR_TYPE_RGB ? 3 : kind.colour == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : kind.colour == PNG_COLOR_TYPE_GRAY_ALPHA                                  ? 2
                                                                                                     : 1;
    // Bytes per row, rounded up for depths below 8: grey at depth 1 gives (5 * 1 * 1 + 7) / 8 = 1
    // byte, and RGB at depth 16 gives (5 * 3 * 16 + 7) / 8 = 30.
    std::vector<uint8_t> row(std::size_t(width * channels * kind.depth + 7) / 8);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng longjmps back here on an error in any call below, which frees both structs, closes
    // the file and reports failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, kind.depth, kind.colour,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {40, 50, 60}};
        png_set_PLTE(png, info, palette, 4);
        png_byte alpha[2] = {0, 128};
        if (kind.transparency) png_set_tRNS(png, info, alpha, 2, nullptr);
    }
    png_write_info(png, info);
    // This gives 7 passes for Adam7 and 1 otherwise. Each pass hands libpng every full row again,
    // and libpng picks out that pass's pixels.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            // The bytes vary along the row and down the picture, for example byte 2 of row 1 is 2
            // * 37 + 11 = 85.
            for (std::size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i * 37 + std::size_t(y) * 11);
            // At depth 8 every byte is a palette index, so masking to 0..3 keeps each index within
            // the four entries. At depth 2 every packed value is already 0..3.
            if (kind.colour == PNG_COLOR_TYPE_PALETTE && kind.depth == 8)
                for (uint8_t& b : row) b &= 3;
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// Writes a 9 x 7 JPEG at quality 90. Errors go to libjpeg's standard error manager, whose default
// error_exit ends the process, so false comes only from fopen or fclose.
bool write_jpeg(const fs::path& path, bool grey, bool progressive) {
    constexpr int width = 9, height = 7;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = width;
    info.image_height = height;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour fields must be set before it; quality
    // and progression then override its defaults.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(std::size_t(width * info.input_components));
    while (info.next_scanline < info.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i * 29 + info.next_scanline * 13);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(f) == 0;
}

// A 3 x 2 picture whose lines are padded to 4 bytes, as painting programs write odd widths.
std::vector<uint8_t> padded_pcx(int planes) {
    std::vector<uint8_t> file(128, 0);
    file[0] = 10, file[1] = 5, file[2] = 1, file[3] = 8;
    file[8] = 2, file[10] = 1, file[65] = uint8_t(planes), file[66] = 4;
    // Two rows, each with one line per plane, and every line is four bytes starting with its own
    // index, so no two lines match: three planes give six lines, 24 bytes.
    for (int line = 0; line < 2 * planes; ++line) file.insert(file.end(), {uint8_t(line), 0xC2, 0x7F, 0x00});
    // The one-plane file ends with a marker byte and then 768 bytes, 256 entries of three, each
    // byte its index mod 256.
    if (planes == 1) {
        file.push_back(12);
        for (int i = 0; i < 768; ++i) file.push_back(uint8_t(i));
    }
    return file;
}

bool write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool write_picture_seeds(const fs::path& dir) {
    const fs::path png = dir / "png_reader_fuzz", jpeg = dir / "jpeg_reader_fuzz", pcx = dir / "pcx_reader_fuzz";
    for (const fs::path& folder : {png, jpeg, pcx}) fs::create_directories(folder);
    const png_kind kinds[] = {
        {"rgb16.png", PNG_COLOR_TYPE_RGB, 16, false, false},     {"grey1.png", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey4.png", PNG_COLOR_TYPE_GRAY, 4, true, false},      {"palette.png", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"palette2.png", PNG_COLOR_TYPE_PALETTE, 2, true, false}, {"rgb.png", PNG_COLOR_TYPE_RGB, 8, true, false},
        {"rgba.png", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
    };
    bool ok = true;
    for (const png_kind& k : kinds) ok = ok && write_png(png / k.name, k);
    ok = ok && write_jpeg(jpeg / "baseline.jpg", false, false) && write_jpeg(jpeg / "progressive.jpg", false, true) &&
         write_jpeg(jpeg / "grey.jpg", true, false) && write_jpeg(jpeg / "grey_progressive.jpg", true, true);
    ok = ok && write_bytes(pcx / "palette.pcx", padded_pcx(1)) && write_bytes(pcx / "rgb.pcx", padded_pcx(3));
    return ok;
}
