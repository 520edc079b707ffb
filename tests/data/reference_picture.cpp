/*
 * Decodes PNG and JPEG files with libpng and libjpeg into a reference_picture that records what
 * the file declares: size, components per pixel, bit depth and, for PNG, alpha.
 * read_reference_picture chooses the decoder by the path's ending. Each decoder opens the file,
 * sets a setjmp point for the library's error path to jump back to, reads the header, then fills
 * rgb row by row. A file that cannot be opened or decoded gives a picture with ok false and a
 * message in error.
 */
#include "reference_picture.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

reference_picture read_reference_png(const std::string& path) {
    reference_picture out;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        out.error = "cannot open " + path;
        return out;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping here. The handler builds a fresh picture because locals
    // changed after setjmp have unspecified values after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        reference_picture failed;
        failed.error = "libpng rejected " + path;
        return failed;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.channels = png_get_channels(png, info);
    out.bit_depth = png_get_bit_depth(png, info);
    out.alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    // Pixels are read only for 8-bit, three-component pictures. Other layouts still report ok with
    // their header values but leave rgb empty, so callers check channels and bit_depth before
    // at().
    if (out.channels == 3 && out.bit_depth == 8) {
        out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
        // Row y starts at y * width * 3 bytes; in a 320-wide picture, row 2 starts at byte 1920.
        for (int y = 0; y < out.height; ++y) png_read_row(png, &out.rgb[static_cast<size_t>(y) * out.width * 3], nullptr);
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    out.ok = true;
    return out;
}

namespace {

// base must come first so the jpeg_error_mgr pointer that libjpeg keeps in cinfo->err can be cast
// back to the whole struct in jpeg_fail.
struct jpeg_failure {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void jpeg_fail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<jpeg_failure*>(cinfo->err)->jump, 1); }

}  // namespace

reference_picture read_reference_jpeg(const std::string& path) {
    reference_picture out;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        out.error = "cannot open " + path;
        return out;
    }
    jpeg_decompress_struct cinfo{};
    jpeg_failure failure{};
    cinfo.err = jpeg_std_error(&failure.base);
    // Without this, libjpeg's default error_exit ends the process. With it, errors jump back to
    // the setjmp below.
    failure.base.error_exit = jpeg_fail;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        reference_picture failed;
        failed.error = "libjpeg rejected " + path;
        return failed;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.channels = cinfo.output_components;
    out.bit_depth = cinfo.data_precision;
    // Sized by output_components, so a grayscale file fills one byte per pixel rather than three.
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * static_cast<size_t>(out.channels));
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline counts the rows already read, so it is the index of the next row.
        JSAMPROW row = &out.rgb[static_cast<size_t>(cinfo.output_scanline) * out.width * static_cast<size_t>(out.channels)];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    out.ok = true;
    return out;
}

reference_picture read_reference_picture(const std::string& path) {
    // "a.jpg" has size 5 and ends in ".jpg", so it goes to libjpeg; ".JPG", ".jpeg" and everything
    // else go to libpng.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0 ? read_reference_jpeg(path) : read_reference_png(path);
}
