// The particle script on any bytes (see script_fuzz.h).
#include "formats/particle_script.h"
#include "script_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz_script(run_particle_script, data, size);
    return 0;
}
