#include "display/jpeg_reader.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace {
// libjpeg's error manager, extended with the way back to the reader and the library's message.
struct jpeg_failure {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void leave(j_common_ptr info) {
    auto* failure = reinterpret_cast<jpeg_failure*>(info->err);
    failure->manager.format_message(info, failure->message);
    std::longjmp(failure->back, 1);
}

// Corrupt-data warnings (a truncated file, bad entropy data) would leave a patched-up picture behind:
// they end the read like errors. Trace messages stay silent.
void on_message(j_common_ptr info, int level) {
    if (level < 0) leave(info);
}

// Everything libjpeg may abandon with a longjmp happens in here; nothing in this frame has a destructor.
// Returns the reader's message for a picture it refuses, else null.
const char* decode(jpeg_decompress_struct& info, std::span<const uint8_t> file, int layout, decoded_picture& picture) {
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    if (components != (grey ? 1 : 3)) return "unexpected colour layout";
    if (!picture_size_allowed(info.output_width, info.output_height)) return "picture too large";

    allocate_picture(picture, int32_t(info.output_width), int32_t(info.output_height), grey ? 0 : layout == 1 ? 1 : 2);
    JSAMPARRAY row = info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                            info.output_width * JDIMENSION(components), 1);
    while (info.output_scanline < info.output_height) {
        const int32_t y = int32_t(info.output_scanline);
        if (jpeg_read_scanlines(&info, row, 1) != 1) return "no scanline";
        store_row(picture, y, row[0], components);
    }
    jpeg_finish_decompress(&info);
    return nullptr;
}
}  // namespace

std::string decode_jpeg(std::span<const uint8_t> file, const char* name, int layout, decoded_picture& picture) {
    jpeg_decompress_struct info;
    jpeg_failure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = leave;
    failure.manager.emit_message = on_message;
    const std::string prefix = std::string("JPEG Texture reader: ") + name + ": ";
    if (setjmp(failure.back)) {
        jpeg_destroy_decompress(&info);
        return prefix + failure.message;
    }
    jpeg_create_decompress(&info);
    const char* refused = decode(info, file, layout, picture);
    jpeg_destroy_decompress(&info);
    return refused ? prefix + refused : "";
}

const picture_decoder jpeg_decoder = {"JPEG Texture reader", decode_jpeg, true};

load_failure read_jpeg(texture& target, const char* path, int layout, const char* missing) {
    return read_picture_file(target, path, layout, jpeg_decoder, missing);
}
