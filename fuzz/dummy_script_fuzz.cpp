// The dummy script on any bytes (see script_fuzz.h).
#include "formats/dummy_script.h"
#include "script_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz_script(run_dummy_script, data, size);
    return 0;
}
