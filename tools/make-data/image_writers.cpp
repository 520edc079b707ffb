/*
 * Writes the tool's output files: raw text, PNG through the display library's writer, and JPEG
 * through libjpeg writing to a stdio file. Every failure to open, write or close a file ends in
 * fatal_error with a message naming the file, so callers never handle errors themselves. The JPEG
 * path converts the canvas to packed 8-bit RGB once. It then drives libjpeg in its required order:
 * create, image fields, defaults, quality, sampling, start, one scanline at a time, finish,
 * destroy. The file is closed only after that.
 */
#include "image_writers.h"

#include "display/png_writer.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include "base/fatal_error.h"

namespace {

FILE* open_for_writing(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) fatal_error(nullptr, ("make-data: cannot create " + path).c_str());
    return file;
}

void close_written(FILE* file, const std::string& path) {
    // fclose flushes buffered data, so a failure here can still leave a short file; it is treated
    // as fatal like a failed write.
    if (std::fclose(file) != 0) fatal_error(nullptr, ("make-data: cannot finish writing " + path).c_str());
}

}  // namespace

void write_text(const std::string& path, const std::string& text) {
    FILE* file = open_for_writing(path);
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
        fatal_error(nullptr, ("make-data: cannot write " + path).c_str());
    close_written(file, path);
}

void write_png(const std::string& path, const canvas& picture) {
    std::string error;
    // The vector returned by rgb8() lives until the end of the full expression, so its data
    // pointer stays valid for the whole call.
    if (!write_png(path, picture.width, picture.height, picture.rgb8().data(), error))
        fatal_error(nullptr, ("make-data: " + error).c_str());
}

void write_jpeg(const std::string& path, const canvas& picture, int quality) {
    const std::vector<uint8_t> rgb = picture.rgb8();
    FILE* file = open_for_writing(path);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space and input_components, so those must be set first;
    // quality and sampling come after because set_defaults would reset them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution colour: the bars and the light map carry thin coloured detail.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Row start is scanline × width × 3 bytes; e.g. width 320, scanline 2 starts at byte 1920.
        // The cast only satisfies libjpeg's non-const row type.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<size_t>(cinfo.next_scanline) * picture.width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Destroy frees libjpeg's memory; finish has already flushed the compressed data into the
    // file, which is closed afterwards.
    jpeg_destroy_compress(&cinfo);
    close_written(file, path);
}
