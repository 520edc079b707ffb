// The patch script on any bytes (see script_fuzz.h).
#include "formats/patch_script.h"
#include "script_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz_script(run_patch_script, data, size);
    return 0;
}
