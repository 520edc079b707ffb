#pragma once
#include <cstdint>

// What a chunk type holds, in a few words; "unknown (skipped)" for the types the loader passes over.
const char* chunk_type_name(int32_t type);
