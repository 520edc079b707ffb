// The PNG reader of texture::load on any bytes (see picture_fuzz.h).
#include "display/png_reader.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz_picture_decoder(decode_png, data, size);
    return 0;
}
